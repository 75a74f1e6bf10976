/*
 * Revives the character without reading or spending hearts. The run is marked alive and the pause
 * button returns at once; the character itself follows kRegreso seconds later through
 * RevivirPlayer.
 */
#include "game/powers/revivir_con_bono.h"

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/find.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void RevivirConBono::Revivir() {
    player = FindInActiveObjectByName("PlayerJugador1");
    menuMuerte = FindInActiveObjectByName("MenuPerdio");
    buttonPausa = FindInActiveObjectByName("ImagePause");
    if (player) {
        eng::Vec3 donde = player->position();
        if (detructorBad) eng::scene().instantiate(*detructorBad, donde);
        if (menuMuerte) menuMuerte->setActive(false);
        if (efecto) eng::scene().instantiate(*efecto, player->position());
        // Survives this object hiding itself below.
        invoke(&RevivirConBono::RevivirPlayer, kRegreso, "RevivirPlayer");
        game().partidaActual.conVida = true;
        game().goals.revived();
        if (buttonPausa) buttonPausa->setActive(true);
    }
    // Done even when no character was found: an object left active could not be activated again,
    // and activation is what triggers the revival.
    gameObject()->setActive(false);  // ready for the next reward
}

void RevivirConBono::RevivirPlayer() {
    if (player) player->setActive(true);
}

}  // namespace cumulo
