// Console commands for playing runs from scripts:
//   bot on|off      an autopilot that steps out of the column of the nearest
//                   hazard ahead, so soak tests and benchmarks can play long runs
//   bot human [SEED] a human-like autopilot (app/bot_human.h)
//   ... nopowers    either bot, never firing a banked power (both fire one,
//                   as a player does, when steering cannot avoid a hit)
//   wait-death S    advances until the character is down or S seconds passed
//   spawn-hazard    QA: puts a hazard (tag "Malo") on the character, so a
//                   script can die on purpose; the next frame's contacts decide
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/autopilot.h"
#include "app/bot_human.h"
#include "app/commands.h"
#include "app/console.h"
#include "app/session.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/control.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"
#include "platform/headless/headless_platform.h"

namespace app {

namespace {

constexpr float kMinLookAhead = 3.5f;   // world units
constexpr float kLookAheadTime = 0.9f;  // seconds of climb

struct PerfectBot {
    bool on = false;
    bool powers = true;
    std::unordered_map<const eng::GameObject*, float> lastY;  // where each hazard was last frame
    double lastFire = -1e9;

    void step(Console& c);
};

void PerfectBot::step(Console& c) {
    // Every frame, so the speeds it reads are one frame's.
    std::vector<HazardBox> hazards;
    std::unordered_map<const eng::GameObject*, float> whereNow;
    const float dt = c.engine().time().deltaTime;
    for (eng::GameObject* h : c.engine().scene().findAllWithTag("Malo")) {
        HazardBox b = hazardBox(*h);
        if (auto it = lastY.find(h); it != lastY.end() && dt > 0) b.fall = (it->second - b.minY) / dt;
        whereNow.emplace(h, b.minY);
        hazards.push_back(b);
    }
    lastY.swap(whereNow);
    if (c.platform().hasPending()) return;  // a drag (ours or the script's) is still going
    const cumulo::PartidaActual& run = cumulo::game().partidaActual;
    // Down: spend a heart when there is one, so a soak run keeps going.
    if (!run.conVida && cumulo::game().saveLoad.datos->corazon > 0) {
        c.queueTap("BotonRevivir");
        return;
    }
    eng::GameObject* p = c.engine().scene().find("PlayerJugador1");
    auto* ctl = p ? p->get<cumulo::Control>() : nullptr;
    if (!ctl || c.engine().time().timeScale == 0) return;
    float reach = std::max(kMinLookAhead, run.getSpeedY() * kLookAheadTime);
    float ahead[3];
    nearestPerColumn(hazards, p->position().y, reach, ahead);
    int here = columnOf(*ctl);
    int best = clearestColumn(ahead, here);
    const double now = c.engine().time().time;
    if (powers && run.conVida && !run.poderActivo && cumulo::game().saveLoad.datos->poder > 0 &&
        now - lastFire > kFireAgain &&
        secondsToHit(hazards, p->position().y, run.getSpeedY(), stepToward(here, best)) < kFireWithin) {
        c.queueDoubleTap();
        lastFire = now;
        return;
    }
    if (best != here) c.queueDrag(best > here);
}

}  // namespace

// Declared for game_app.cpp next to addSaveCommands (app/commands.h).
void addRunCommands(Console& c);

void addRunCommands(Console& c) {
    auto perfect = std::make_shared<PerfectBot>();
    auto human = std::make_shared<std::unique_ptr<HumanBot>>();
    c.session().addBeforeStep([perfect, human, &c] {
        if (perfect->on) perfect->step(c);
        if (*human) (*human)->step(c);
    });
    c.add("bot", [perfect, human](const Console::Args& given) {
        const char* usage = "usage: bot on|off|human [SEED] [nopowers]";
        Console::Args a = given;
        const bool powers = a.empty() || a.back() != "nopowers";
        if (!powers) a.pop_back();
        if (a.empty() || a.size() > 2) throw ScriptError{2, usage};
        if (a[0] == "human") {
            double seed = a.size() == 2 ? Console::number(a[1]) : 1;
            if (seed < 0 || seed != std::floor(seed) || seed > 9e15)
                throw ScriptError{2, "bot human: SEED must be a whole number >= 0"};
            *perfect = PerfectBot{};
            *human = std::make_unique<HumanBot>(static_cast<std::uint64_t>(seed), powers);
            return;
        }
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off") || (a[0] == "off" && !powers))
            throw ScriptError{2, usage};
        *perfect = PerfectBot{};
        perfect->on = a[0] == "on";
        perfect->powers = powers;
        human->reset();
    });
    c.add("wait-death", [&c](const Console::Args& a) {
        if (a.size() != 1) throw ScriptError{2, "usage: wait-death SECONDS"};
        double s = Console::number(a[0]);
        if (s < 0) throw ScriptError{2, "wait-death: SECONDS must not be negative"};
        double end = c.engine().time().realtime + s;
        while (cumulo::game().partidaActual.conVida && c.engine().time().realtime < end - 1e-9 &&
               !c.quitRequested())
            c.frames(1);
    });
    c.add("spawn-hazard", [&c](const Console::Args& a) {
        if (!a.empty()) throw ScriptError{2, "usage: spawn-hazard"};
        eng::Scene& s = c.engine().scene();
        eng::GameObject* p = s.find("PlayerJugador1");
        if (!p) throw ScriptError{2, "spawn-hazard: no character in play"};
        // A child of the world, so it goes when the world goes.
        eng::GameObject* h = s.create("PeligroQA", s.findWithTag("GameJugando"));
        h->tag = "Malo";
        h->setPosition(p->position());
        h->add<eng::Collider>()->size = {0.6f, 0.6f};
    });
}

}  // namespace app
