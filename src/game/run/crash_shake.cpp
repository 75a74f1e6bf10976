/*
 * On the frame a playing run loses its life, starts a fading sine swing of the object's x around
 * `restX_`, and ends it by setting x back to exactly that value.
 */
#include "game/run/crash_shake.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void CrashShake::onStart() { restX_ = gameObject()->position().x; }

void CrashShake::onFrame() {
    const PartidaActual& run = game().partidaActual;
    const bool down = run.jugando && !run.conVida;
    const double now = eng::time().realtime;
    if (down && !wasDown_ && !replayState().reducedMotion.enabled()) {
        shaking_ = true;
        since_ = now;
    }
    // Updated even when no shake starts, so switching reduced motion off while still down does not
    // set off a late one.
    wasDown_ = down;
    if (!shaking_) return;
    const double t = now - since_;
    eng::Vec3 p = gameObject()->position();
    if (t >= seconds) {
        shaking_ = false;
        gameObject()->setPosition({restX_, p.y, p.z});
        return;
    }
    // Halfway through, the fade is 0.5, so an amplitude of 0.14 swings at most 0.07.
    const double fade = 1.0 - t / seconds;
    const double swing = std::sin(2 * std::numbers::pi * frequency * t);
    gameObject()->setPosition({restX_ + static_cast<float>(amplitude * fade * swing), p.y, p.z});
}

}  // namespace cumulo
