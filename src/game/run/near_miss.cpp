/*
 * Compares each enabled hazard's lower edge with the character's height and with last frame's
 * answer in `ahead_`. A hazard that was above and no longer is has just passed; if the gap at its
 * side is small enough, it is counted and gets a flourish.
 */
#include "game/run/near_miss.h"

#include <algorithm>

#include "engine/components.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void NearMiss::onFrame() {
    const PartidaActual& run = game().partidaActual;
    if (!run.conVida || run.poderActivo) {
        // Forgetting the hazards keeps one that goes by during a power or a death from counting
        // later: it must first be seen above again.
        ahead_.clear();
        return;
    }
    const eng::Vec3 me = gameObject()->position();
    std::unordered_map<const eng::GameObject*, bool> now;
    for (eng::GameObject* h : eng::scene().findAllWithTag("Malo")) {
        auto* c = h->get<eng::Collider>();
        if (!c || !c->enabled) continue;
        float minX, minY, maxX, maxY;
        c->bounds(minX, minY, maxX, maxY);
        const bool ahead = minY > me.y;
        now.emplace(h, ahead);
        auto was = ahead_.find(h);
        // It has just gone by: its bottom crossed the character's middle.
        if (was == ahead_.end() || !was->second || ahead) continue;
        // Positive only when the two are apart sideways: with me.x 0, `body` 0.45 and minX 0.75
        // the gap is 0.3.
        const float gap = std::max(minX - (me.x + body), (me.x - body) - maxX);
        if (gap <= 0 || gap > near || replayState().reducedMotion.enabled()) continue;
        ++shown;
        if (flourish) {
            const float x = minX > me.x ? me.x + body + gap / 2 : me.x - body - gap / 2;
            eng::scene().instantiate(*flourish, {x, me.y, 0});
        }
    }
    // Replacing the whole map drops hazards that are gone; the old pointers are only compared as
    // keys, not followed.
    ahead_.swap(now);
}

}  // namespace cumulo
