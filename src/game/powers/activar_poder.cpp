#include "game/powers/activar_poder.h"

#include "engine/engine.h"
#include "engine/random.h"
#include "game/run/find.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

void ActivarPoder::onStart() { cantidadPoderes = FindInActiveObjectByName("PanelPoderJugando"); }

void ActivarPoder::onFrame() {
    // Nothing counts while paused or slowed down.
    if (eng::time().timeScale != 1.0f) return;
    const eng::InputState& in = eng::input();
    if (!in.touches.empty() && in.touches.front().phase == eng::TouchPhase::Ended) {
        if (!movioT) ++tapCount;
        movioT = false;
        startRoutine(Countdown());
    } else if (!in.touches.empty() && in.touches.front().phase == eng::TouchPhase::Moved) {
        movioT = true;  // a slide is steering, not a tap
    }
    if (tapCount == 2) {
        ActictivarPoder();
        tapCount = 0;
        stopAllRoutines();
    }
}

eng::Routine ActivarPoder::Countdown() {
    co_await eng::waitSeconds(kTiempoReinicio);
    tapCount = 0;
}

void ActivarPoder::ActictivarPoder() {
    if (cantidadPoderes) cantidadPoderes->setActive(true);
    if (SaveLoad::datos->poder <= 0 || PartidaActual::poderActivo) return;
    switch (eng::Random::range(1, 4)) {
        case 1: if (poder1) poder1->setActive(true); break;
        case 2: if (poder2) poder2->setActive(true); break;
        case 3: if (poder3) poder3->setActive(true); break;
        default: break;
    }
    if (Efect) Efect->setActive(true);
    if (Limpiador) Limpiador->setActive(true);
    invoke(&ActivarPoder::DesativarEfect, 1.0f, "DesativarEfect");
    SaveLoad::datos->poder -= 1;
    SaveLoad::SaveDataG();
}

void ActivarPoder::DesativarEfect() {
    if (Efect) Efect->setActive(false);
    if (Limpiador) Limpiador->setActive(false);
}

}  // namespace cumulo
