/*
 * Turns drags and steer actions into steps between three columns, and moves the character there
 * while it climbs. Each frame onFrame reads the touch or the mouse, then the steer actions; both
 * routes end in StepRight or StepLeft, which change the column flags and keep exactly one of
 * `left`, `center` and `rigth` set. MoverPlayer then eases x toward the flagged column, and once
 * `volar` is set the climb is added to y.
 */
#include "game/run/control.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"

namespace cumulo {

void Control::onCreated() {
    rg2D = eng::CompRef<eng::Collider>(gameObject()->get<eng::Collider>());
    sprite = eng::CompRef<eng::Sprite>(gameObject()->get<eng::Sprite>());
}

void Control::onStart() {
    // Until this fires the character can change columns but does not climb.
    invoke(&Control::IniciarVolar, 0.5f, "IniciarVolar");
    isAndroid = eng::engine().platform().isAndroid();
}

void Control::IniciarVolar() { volar = true; }
void Control::Volar() { volar = true; }

// A press that was already down while the character was hidden (dead) is
// not a drag of the revived character; only a new press steers.
void Control::onActivated() { mousePresionado = false; }

void Control::onFrame() {
    if (eng::time().timeScale == 0.0f) {
        // Paused: the press on the pause or resume control is not a drag, and
        // its release may never reach us (it happens at time scale 0).
        mousePresionado = false;
        return;
    }
    if (isAndroid)
        ControlAndroid();
    else
        ControlPC();
    // A key or pad push is one column, taken the way a drag takes it.
    const auto& in = eng::input();
    // Both directions pressed in the same frame cancel out.
    if (in.pressed(eng::Action::SteerRight) && !in.pressed(eng::Action::SteerLeft))
        StepRight();
    else if (in.pressed(eng::Action::SteerLeft) && !in.pressed(eng::Action::SteerRight))
        StepLeft();
    MoverPlayer();
    if (volar) {
        // The position is read again here because MoverPlayer has just changed x. At speed 6.2, a
        // frame of 0.02 s raises y by 0.124.
        eng::Vec3 p = gameObject()->position();
        gameObject()->setPosition({p.x, p.y + game().partidaActual.getSpeedY() * eng::time().deltaTime, 0});
    }
}

eng::Vec2 Control::ToWorld(eng::Vec2 screenPos) {
    eng::Camera* cam = eng::engine().mainCamera();
    // Without a main camera the drag is compared in screen coordinates, which is enough to tell
    // left from right.
    return cam ? cam->screenToWorld(screenPos) : screenPos;
}

void Control::ControlAndroid() {
    const auto& in = eng::input();
    if (in.touches.empty()) return;
    const eng::Touch& t = in.touches.front();  // a second finger is ignored
    if (t.phase == eng::TouchPhase::Began) {
        mousePresionado = true;
        clickIni = ToWorld(t.position);
    } else if (t.phase == eng::TouchPhase::Ended) {
        // A release ends the press before TrackPress runs, so movement that arrives together with
        // it makes no step.
        mousePresionado = false;
        return;
    }
    TrackPress(t.position);
}

void Control::ControlPC() {
    const auto& in = eng::input();
    if (in.getMouseButtonDown(0)) {
        mousePresionado = true;
        clickIni = ToWorld(in.mousePosition);
    } else if (in.getMouseButtonUp(0)) {
        mousePresionado = false;
        return;
    }
    TrackPress(in.mousePosition);
}

void Control::TrackPress(eng::Vec2 screenPos) {
    if (!mousePresionado) return;
    ClickFinal = ToWorld(screenPos);
    // There is no minimum distance: the first sideways difference makes the step, and an equal x
    // leaves the press waiting for a later frame.
    if (ClickFinal.x > clickIni.x)
        StepRight();
    else if (ClickFinal.x < clickIni.x)
        StepLeft();
}

void Control::PlayStep() {
    eng::AudioSource* a = audio.get();
    if (a && game().configEstatic.isSonido) a->play();
}

void Control::StepRight() {
    // Left goes to centre and centre to right. In the right column neither branch runs, so there
    // is no sound and no goal progress, but the press is still used up.
    if (center) {
        rigth = true;
        center = false;
        PlayStep();
        game().goals.steered();
    } else if (left) {
        left = false;
        center = true;
        PlayStep();
        game().goals.steered();
    }
    mousePresionado = false;  // one press, one step
    if (eng::Sprite* s = sprite.get()) s->flipX = false;
    if (jet && jetFlip) {
        jetFlip->setActive(false);
        jet->setActive(true);
        // This is the side the character faces, not its column: a step from left to centre also
        // clears it.
        game().partidaActual.left = false;
    }
}

void Control::StepLeft() {
    if (center) {
        left = true;
        center = false;
        PlayStep();
        game().goals.steered();
    } else if (rigth) {
        rigth = false;
        center = true;
        PlayStep();
        game().goals.steered();
    }
    mousePresionado = false;
    if (eng::Sprite* s = sprite.get()) {
        s->flipX = true;
        if (jet && jetFlip) {
            jetFlip->setActive(true);
            jet->setActive(false);
            game().partidaActual.left = true;
        }
    }
}

void Control::MoverPlayer() {
    float target;
    if (left)
        target = kLeftX;
    else if (rigth)
        target = kRightX;
    else if (center)
        target = kCenterX;
    else
        return;
    eng::Vec3 p = gameObject()->position();
    derecha = {target, p.y};
    // With `velocidadHorizontal` at 50, a frame of 0.01 s covers half of the remaining distance.
    // The clamp makes longer frames stop on the column instead of overshooting it.
    float t = std::clamp(eng::time().deltaTime * static_cast<float>(game().partidaActual.velocidadHorizontal),
                         0.0f, 1.0f);
    gameObject()->setPosition({p.x + (derecha.x - p.x) * t, p.y + (derecha.y - p.y) * t, 0});
}

}  // namespace cumulo
