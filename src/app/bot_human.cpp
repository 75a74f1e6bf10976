#include "app/bot_human.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autopilot.h"
#include "app/console.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/control.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"
#include "platform/headless/headless_platform.h"

namespace app {

eng::Vec2 HumanBot::errorFor(const eng::GameObject* o) {
    auto it = errors_.find(o);
    if (it != errors_.end()) return it->second;
    std::normal_distribution<float> ex(0.0f, kAimErrorX), ey(0.0f, kAimErrorY);
    eng::Vec2 e{ex(rng_), ey(rng_)};
    errors_.emplace(o, e);
    return e;
}

HumanBot::Sight HumanBot::look(Console& c, double now) {
    eng::Engine& e = c.engine();
    Sight s{now, 0, {}};
    eng::GameObject* p = e.scene().find("PlayerJugador1");
    eng::Camera* cam = e.mainCamera();
    if (!p || !cam) return s;
    s.myY = p->position().y;
    // The view in world units: what a player can see.
    eng::Vec2 lo = cam->screenToWorld({0, static_cast<float>(e.screenHeight)});
    eng::Vec2 hi = cam->screenToWorld({static_cast<float>(e.screenWidth), 0});
    std::unordered_map<const eng::GameObject*, eng::Vec2> still;
    std::unordered_map<const eng::GameObject*, float> whereNow;
    const float dt = e.time().deltaTime;
    for (eng::GameObject* h : e.scene().findAllWithTag("Malo")) {
        const HazardBox b = hazardBox(*h);
        if (b.maxX < lo.x || b.minX > hi.x || b.maxY < lo.y || b.minY > hi.y) continue;  // off screen
        eng::Vec2 err = errorFor(h);
        still.emplace(h, err);
        // How fast it falls, from how it moved since the last frame.
        float fall = 0;
        if (auto it = lastY_.find(h); it != lastY_.end() && dt > 0) fall = (it->second - b.minY) / dt;
        whereNow.emplace(h, b.minY);
        s.hazards.push_back({b.minX + err.x, b.minY + err.y, b.maxX + err.x, b.maxY + err.y, fall});
    }
    errors_.swap(still);  // forget what left the screen
    lastY_.swap(whereNow);
    return s;
}

void HumanBot::step(Console& c) {
    eng::Engine& e = c.engine();
    if (e.time().timeScale == 0 || !cumulo::game().partidaActual.conVida) return;
    double now = e.time().time;
    seen_.push_back(look(c, now));
    // What the player acts on now is what it saw a reaction time ago.
    while (seen_.size() > 1 && seen_[1].time <= now - kReaction) seen_.pop_front();
    if (seen_.front().time > now - kReaction) return;
    if (c.platform().hasPending()) return;
    eng::GameObject* p = e.scene().find("PlayerJugador1");
    auto* ctl = p ? p->get<cumulo::Control>() : nullptr;
    if (!ctl) return;

    const Sight& s = seen_.front();
    // A player reads the whole screen: whatever it saw ahead counts, however
    // far up (the sight is the view, see look()).
    float reach = std::numeric_limits<float>::infinity();
    float ahead[3];
    nearestPerColumn(s.hazards, s.myY, reach, ahead);
    int here = columnOf(*ctl);
    int best = clearestColumn(ahead, here);
    // What it saw a reaction time ago: the hit it foresaw then is that much
    // nearer now.
    const cumulo::PartidaActual& run = cumulo::game().partidaActual;
    if (powers_ && !run.poderActivo && cumulo::game().saveLoad.datos->poder > 0 &&
        now - lastFire_ > kFireAgain &&
        secondsToHit(s.hazards, s.myY, run.getSpeedY(), stepToward(here, best)) - (now - s.time) < kFireWithin) {
        c.queueDoubleTap();
        lastFire_ = now;
        return;
    }
    if (now - lastDrag_ < kDragPause) return;
    if (best == here) return;
    c.queueDrag(best > here);  // one column per drag
    lastDrag_ = now;
}

}  // namespace app
