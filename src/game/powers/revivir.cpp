/*
 * Turns a tap into either the heart shop or a paid revival. The heart is taken and saved first,
 * then the death menu closes and the effects spawn where the character stands. The run counts as
 * alive at once, while the character itself returns through the delayed RevivirPlayer.
 */
#include "game/powers/revivir.h"

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/find.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

void Revivir::onTapped() {
    player = FindInActiveObjectByName("PlayerJugador1");
    menuMuerte = FindInActiveObjectByName("MenuPerdio");
    buttonPausa = FindInActiveObjectByName("ImagePause");
    // Checked before the character, so with 0 hearts the shop opens even when no character was
    // found.
    if (game().saveLoad.datos->corazon <= 0) {
        if (munuCorazonBuy) munuCorazonBuy->setActive(true);
        game().partidaActual.enVideo = true;  // holds the countdown while the shop is open
        return;
    }
    // Without a character there is nothing to bring back: keep the heart.
    if (!player) return;
    game().saveLoad.datos->corazon -= 1;
    game().saveLoad.SaveDataG();
    if (menuMuerte) menuMuerte->setActive(false);
    eng::Vec3 donde = player->position();
    if (detructorBad) eng::scene().instantiate(*detructorBad, donde);
    if (efecto) eng::scene().instantiate(*efecto, donde);
    invoke(&Revivir::RevivirPlayer, kRegreso, "RevivirPlayer");
    game().partidaActual.conVida = true;
    game().goals.revived();
    if (buttonPausa) buttonPausa->setActive(true);
}

void Revivir::RevivirPlayer() {
    if (player) player->setActive(true);
}

}  // namespace cumulo
