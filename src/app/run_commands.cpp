// Console commands for playing runs from scripts:
//   bot on|off      an autopilot that steps out of the column of the nearest
//                   hazard ahead, so soak tests and benchmarks can play long runs
//   bot human [SEED] a human-like autopilot (app/bot_human.h)
//   wait-death S    advances until the character is down or S seconds passed
//   spawn-hazard    QA: puts a hazard (tag "Malo") on the character, so a
//                   script can die on purpose; the next frame's contacts decide
#include <cmath>
#include <limits>
#include <memory>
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

void botStep(Console& c) {
    if (c.platform().hasPending()) return;  // a drag (ours or the script's) is still going
    // Down: spend a heart when there is one, so a soak run keeps going.
    if (!cumulo::game().partidaActual.conVida && cumulo::game().saveLoad.datos->corazon > 0) {
        c.queueTap("BotonRevivir");
        return;
    }
    eng::GameObject* p = c.engine().scene().find("PlayerJugador1");
    auto* ctl = p ? p->get<cumulo::Control>() : nullptr;
    if (!ctl || c.engine().time().timeScale == 0) return;
    float reach = std::max(kMinLookAhead, cumulo::game().partidaActual.getSpeedY() * kLookAheadTime);
    std::vector<HazardBox> hazards;
    for (eng::GameObject* h : c.engine().scene().findAllWithTag("Malo")) hazards.push_back(hazardBox(*h));
    float ahead[3];
    nearestPerColumn(hazards, p->position().y, reach, ahead);
    int here = columnOf(*ctl);
    int best = clearestColumn(ahead, here);
    if (best != here) c.queueDrag(best > here);
}

}  // namespace

// Declared for game_app.cpp next to addSaveCommands (app/commands.h).
void addRunCommands(Console& c);

void addRunCommands(Console& c) {
    auto on = std::make_shared<bool>(false);
    auto human = std::make_shared<std::unique_ptr<HumanBot>>();
    c.session().addBeforeStep([on, human, &c] {
        if (*on) botStep(c);
        if (*human) (*human)->step(c);
    });
    c.add("bot", [on, human](const Console::Args& a) {
        const char* usage = "usage: bot on|off|human [SEED]";
        if (a.empty() || a.size() > 2) throw ScriptError{2, usage};
        if (a[0] == "human") {
            double seed = a.size() == 2 ? Console::number(a[1]) : 1;
            if (seed < 0 || seed != std::floor(seed) || seed > 9e15)
                throw ScriptError{2, "bot human: SEED must be a whole number >= 0"};
            *on = false;
            *human = std::make_unique<HumanBot>(static_cast<std::uint64_t>(seed));
            return;
        }
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) throw ScriptError{2, usage};
        *on = a[0] == "on";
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
