#include "game/menus/activar_desativar.h"

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/menus/pause_request.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void ActivarDesativar::onTapped() {
    if (soloSinoJuega && game().partidaActual.jugando) return;
    if (activar) {
        // Hide first so its activation reactions run again.
        activar->setActive(false);
        activar->setActive(true);
    }
    if (activar2) activar2->setActive(true);
    if (desativar) desativar->setActive(false);
    if (desativar2) desativar2->setActive(false);
    if (irToMenuP) {
        // Leaving banks nothing; only the game-over step does.
        releasePause();
        game().partidaActual.jugando = false;
        if (eng::GameObject* world = eng::scene().findWithTag("GameJugando")) world->destroy();
    }
}

}  // namespace cumulo
