#include "game/powers/activar_poder.h"

#include "engine/engine.h"
#include "engine/random.h"
#include "game/game_state.h"
#include "game/run/find.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

void ActivarPoder::onStart() { cantidadPoderes = FindInActiveObjectByName("PanelPoderJugando"); }

namespace {
constexpr double kTimeEps = 1e-6;  // as the engine's own waits
}

void ActivarPoder::onFrame() {
    const eng::InputState& in = eng::input();
    const eng::Touch* t = in.touches.empty() ? nullptr : &in.touches.front();
    // A control fires on the release, so at the press it is still where it
    // was; looked at whatever the time scale (the press may come in a pause).
    if (t && t->phase == eng::TouchPhase::Began)
        toqueEnControl = eng::engine().controlAt(t->position) != nullptr;
    // A reset due on this frame comes before this frame's tap: two taps
    // 0.3 s apart never fire, whatever the frame rate.
    AplicarReinicios();
    // Nothing counts while paused or slowed down.
    if (eng::time().timeScale != 1.0f) return;
    if (t && t->phase == eng::TouchPhase::Ended) {
        bool enControl = toqueEnControl;
        toqueEnControl = false;
        // A control's tap, or any tap while the character is down, is not a
        // play-field tap: it neither counts nor starts a reset.
        if (!enControl && game().partidaActual.conVida) {
            if (!movioT) ++tapCount;
            reinicios.push_back(eng::time().time + kTiempoReinicio);
            startRoutine(Countdown());
        }
        movioT = false;
    } else if (t && t->phase == eng::TouchPhase::Moved) {
        movioT = true;  // a slide is steering, not a tap
    }
    // The power key or button fires at once, as a second tap would.
    if (in.pressed(eng::Action::Power) && game().partidaActual.conVida) tapCount = 2;
    if (tapCount == 2 && game().partidaActual.conVida) {
        ActictivarPoder();
        tapCount = 0;
        stopAllRoutines();
        reinicios.clear();
    }
}

void ActivarPoder::onDeactivated() {
    // The reset routines stop with the object; so do their due times.
    reinicios.clear();
}

void ActivarPoder::AplicarReinicios() {
    double now = eng::time().time;
    bool due = false;
    while (!reinicios.empty() && now + kTimeEps >= reinicios.front()) {
        reinicios.erase(reinicios.begin());
        due = true;
    }
    if (due) tapCount = 0;
}

eng::Routine ActivarPoder::Countdown() {
    co_await eng::waitSeconds(kTiempoReinicio);
    // Usually already applied at the start of this frame's step.
    AplicarReinicios();
}

void ActivarPoder::ActictivarPoder() {
    if (cantidadPoderes) cantidadPoderes->setActive(true);
    if (game().saveLoad.datos->poder <= 0 || game().partidaActual.poderActivo) return;
    const int cual = eng::Random::range(1, 4);
    switch (cual) {
        case 1:
            if (poder1) poder1->setActive(true);
            break;
        case 2:
            if (poder2) poder2->setActive(true);
            break;
        case 3:
            if (poder3) poder3->setActive(true);
            break;
        default:
            break;
    }
    if (Efect) Efect->setActive(true);
    if (Limpiador) Limpiador->setActive(true);
    invoke(&ActivarPoder::DesativarEfect, 1.0f, "DesativarEfect");
    game().saveLoad.datos->poder -= 1;
    game().saveLoad.SaveDataG();
    game().goals.powerFired(cual);
}

void ActivarPoder::DesativarEfect() {
    if (Efect) Efect->setActive(false);
    if (Limpiador) Limpiador->setActive(false);
}

}  // namespace cumulo
