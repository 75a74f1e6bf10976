#include "game/run/play_inicio.h"

#include "engine/engine.h"
#include "game/replay/repeticion.h"
#include "game/replay/streams.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void PlayInicio::onStart() {
    if (PanelMenu) animacionJugar = eng::CompRef<eng::Animator>(PanelMenu->get<eng::Animator>());
}

void PlayInicio::onTapped() {
    // ResetGame sets jugando, so taps during the lead-in and the run are ignored.
    if (PartidaActual::jugando) return;
    if (eng::Animator* a = animacionJugar.get()) a->setTrigger("Jugar");
    if (fondoEfect) {
        fondoEfect->setActive(false);
        fondoEfect->setActive(true);  // restarts its effect
    }
    PartidaActual::ResetGame();
    // The run's seed, and the recording of its input, start with the tap.
    SemillaPartida::Comenzar();
    Repeticiones::RunComenzada();
    invoke(&PlayInicio::ActivarGame, kLeadIn, "ActivarGame");
}

void PlayInicio::ActivarGame() {
    if (Game) eng::scene().instantiate(*Game, {0, 0, 0});
    if (PanelMenu) PanelMenu->setActive(false);
}

}  // namespace cumulo
