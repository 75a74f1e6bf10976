/*
 * Keeps the menu's objects in step with the saved record's character choice, unlock and coins.
 * Activation handlers restore the view from the record, and a tap on a character's card only
 * previews. The record changes through the select, unlock and shop taps, each of which saves it at
 * once. SelectPl and DesbloquearPlayer read the record every frame, so a change made by another
 * control shows without a call between them.
 */
#include "game/menus/seleccion.h"

#include "game/game_state.h"
#include "game/save/save_load.h"

namespace cumulo {

namespace {
// A saved 0 (records from before the choice existed) means the first character.
bool esElegido(std::int32_t personaje) {
    std::int32_t elegido = game().saveLoad.datos->playerSelect;
    return personaje == elegido || (elegido == 0 && personaje == 1);
}
void mostrar(const eng::ObjRef& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

// ---- TocarPlayer -------------------------------------------------------------

void TocarPlayer::Previsualizar() {
    mostrar(playerDesativar, false);
    mostrar(playerActivar, true);
    mostrar(panelActivar, true);
    mostrar(panelDesativar, false);
}

void TocarPlayer::onTapped() { Previsualizar(); }

void TocarPlayer::onActivated() {
    // Only the card of the saved character restores its preview; the others leave the panels
    // alone.
    if (!esElegido(playerSelect1)) return;
    Previsualizar();
    mostrar(ChechActivar, true);
    mostrar(CheckDesativar, false);
}

// ---- ButtonSeleccionar -------------------------------------------------------

void ButtonSeleccionar::Marcar() {
    mostrar(checkActivate, true);
    mostrar(checkDesativar, false);
    mostrar(buttonMostrar, true);
    mostrar(buttonOcultar, false);
}

void ButtonSeleccionar::onActivated() {
    if (esElegido(playerSelect)) Marcar();
}

void ButtonSeleccionar::onTapped() {
    Marcar();
    game().saveLoad.datos->playerSelect = playerSelect;
    game().saveLoad.SaveDataG();
}

// ---- DesbloquearPlayer -------------------------------------------------------

void DesbloquearPlayer::OcultarSiDesbloqueado() {
    if (game().saveLoad.datos->player2Unlock) mostrar(bUnlock, false);
}

void DesbloquearPlayer::onStart() { OcultarSiDesbloqueado(); }
void DesbloquearPlayer::onFrame() { OcultarSiDesbloqueado(); }

void DesbloquearPlayer::onTapped() {
    // Without this a tap after the unlock would take the price again.
    if (game().saveLoad.datos->player2Unlock) return;
    // Having exactly the price is enough: 12000 coins at a price of 12000 unlock and leave 0.
    if (game().saveLoad.datos->coin < precio) {
        mostrar(panelSinMonedas, true);
        return;
    }
    game().saveLoad.datos->coin -= precio;
    game().saveLoad.datos->player2Unlock = true;
    game().saveLoad.SaveDataG();
}

// ---- SelectPl ----------------------------------------------------------------

void SelectPl::Cambiar() {
    // Any value but 2, the 0 of older records included, shows player1.
    bool segundo = game().saveLoad.datos->playerSelect == 2;
    mostrar(player1, !segundo);
    mostrar(player2, segundo);
}

void SelectPl::onCreated() { Cambiar(); }
void SelectPl::onFrame() { Cambiar(); }

// ---- SelectPlayerGamen -------------------------------------------------------

void SelectPlayerGamen::onActivated() {
    if (game().saveLoad.datos->playerSelect != 2) return;
    if (eng::Animator* a = _animator.get()) a->setTrigger("SelectPlayer2");
}

// ---- ItemByMonedas -----------------------------------------------------------

void ItemByMonedas::onTapped() {
    if (game().saveLoad.datos->coin < precio) {
        mostrar(panelSinMonedas, true);
        return;
    }
    // The two flags are independent: with both set, one price buys cantidad of each.
    if (vida) SumarSaturado(game().saveLoad.datos->corazon, cantidad);
    if (poder) SumarSaturado(game().saveLoad.datos->poder, cantidad);
    DesativarMas();
    game().saveLoad.datos->coin -= precio;
    game().saveLoad.SaveDataG();
    // The check includes the parents of closesOver: if one of them is hidden, closes stays open
    // after the purchase.
    if (closes && closesOver && closesOver->activeInHierarchy()) closes->setActive(false);
}

void ItemByMonedas::DesativarMas() {
    if (!panelMas) return;
    // A purchase within the 0.1 seconds of hiding finds the panel hidden and shows it at once,
    // without waiting for the pending call.
    if (!panelMas->activeSelf()) {
        ActivarMas();
        return;
    }
    // Hidden and shown again a moment later, so every purchase replays its feedback.
    panelMas->setActive(false);
    invoke(&ItemByMonedas::ActivarMas, kReaparecer, "ActivarMas");
}

void ItemByMonedas::ActivarMas() { mostrar(panelMas, true); }

}  // namespace cumulo
