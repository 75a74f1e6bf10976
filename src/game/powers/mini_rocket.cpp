/*
 * Moves its object each frame toward one of two mirrored x offsets.
 */
#include "game/powers/mini_rocket.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void MiniRocket::onFrame() {
    eng::GameObject* o = gameObject();
    float objetivo = game().partidaActual.left ? kLado : -kLado;
    // Frames of 0.01 s or longer cover the whole gap, and the clamp prevents overshoot; 0.004 s
    // covers 40 percent.
    float t = std::clamp(eng::time().deltaTime * 100.0f, 0.0f, 1.0f);
    eng::Vec3 p = o->localPosition();
    p.x = p.x + (objetivo - p.x) * t;
    p.z = 0;
    o->setLocalPosition(p);
}

}  // namespace cumulo
