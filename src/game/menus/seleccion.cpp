#include "game/menus/seleccion.h"

#include "game/save/save_load.h"

namespace cumulo {

namespace {
// A saved 0 (records from before the choice existed) means the first character.
bool esElegido(std::int32_t personaje) {
    std::int32_t elegido = SaveLoad::datos->playerSelect;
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
    SaveLoad::datos->playerSelect = playerSelect;
    SaveLoad::SaveDataG();
}

// ---- DesbloquearPlayer -------------------------------------------------------

void DesbloquearPlayer::OcultarSiDesbloqueado() {
    if (SaveLoad::datos->player2Unlock) mostrar(bUnlock, false);
}

void DesbloquearPlayer::onStart() { OcultarSiDesbloqueado(); }
void DesbloquearPlayer::onFrame() { OcultarSiDesbloqueado(); }

void DesbloquearPlayer::onTapped() {
    if (SaveLoad::datos->player2Unlock) return;
    if (SaveLoad::datos->coin < precio) {
        mostrar(panelSinMonedas, true);
        return;
    }
    SaveLoad::datos->coin -= precio;
    SaveLoad::datos->player2Unlock = true;
    SaveLoad::SaveDataG();
}

// ---- SelectPl ----------------------------------------------------------------

void SelectPl::Cambiar() {
    bool segundo = SaveLoad::datos->playerSelect == 2;
    mostrar(player1, !segundo);
    mostrar(player2, segundo);
}

void SelectPl::onCreated() { Cambiar(); }
void SelectPl::onFrame() { Cambiar(); }

// ---- SelectPlayerGamen -------------------------------------------------------

void SelectPlayerGamen::onActivated() {
    if (SaveLoad::datos->playerSelect != 2) return;
    if (eng::Animator* a = _animator.get()) a->setTrigger("SelectPlayer2");
}

// ---- ItemByMonedas -----------------------------------------------------------

void ItemByMonedas::onTapped() {
    if (SaveLoad::datos->coin < precio) {
        mostrar(panelSinMonedas, true);
        return;
    }
    if (vida) SumarSaturado(SaveLoad::datos->corazon, cantidad);
    if (poder) SumarSaturado(SaveLoad::datos->poder, cantidad);
    DesativarMas();
    SaveLoad::datos->coin -= precio;
    SaveLoad::SaveDataG();
}

void ItemByMonedas::DesativarMas() {
    if (!panelMas) return;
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
