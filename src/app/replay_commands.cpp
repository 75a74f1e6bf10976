// Console commands for replays and layouts:
//   record FILE   also write the next finished run's replay to FILE
//   replay FILE   play a replay to its end (records are left as they were);
//                 "last" and "best" are the data folder's own
//   spawnlog      the current run's spawns so far, one JSON line
// and the "replay" section of the state.
#include <iostream>

#include "app/commands.h"
#include "app/console.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/replay/recording_platform.h"
#include "game/replay/replay_state.h"
#include "game/save/save_load.h"
#include "game/world/background_time.h"

namespace app {

namespace {

json resultJson(const std::optional<cumulo::ReplayState::Result>& r) {
    if (!r) return nullptr;
    return json{{"frames", r->frames},
                {"deathFrame", r->deathFrame == cumulo::replay::kNoDeath ? json(nullptr) : json(r->deathFrame)},
                {"distance", r->distance},
                {"coins", r->coins},
                {"played", r->played}};
}

// Plays `r` to its end; the extra frames let a run that outlives its
// recording show (it should not).
void playToEnd(Console& c, const cumulo::replay::Recording& r) {
    std::string why;
    if (!cumulo::replayState().play(r, why)) throw ScriptError{2, "replay: " + why};
    long limit = static_cast<long>(r.frames) + 600;
    for (long i = 0; i < limit && cumulo::replayState().playing() && !c.quitRequested(); ++i) c.frames(1);
    if (cumulo::replayState().playing()) cumulo::replayState().leave();
}

// "last" and "best" name the data folder's own two replays.
cumulo::replay::Recording readOrThrow(std::string path) {
    if (path == "last") path = cumulo::game().saveLoad.pathOf(cumulo::ReplayState::kLastFile);
    if (path == "best") path = cumulo::game().saveLoad.pathOf(cumulo::ReplayState::kBestFile);
    cumulo::replay::Recording r;
    std::string why;
    if (!cumulo::replay::readFile(path, r, why)) throw ScriptError{2, why};
    return r;
}

}  // namespace

std::string replayDeparture(const cumulo::replay::Recording& r) {
    const auto& got = cumulo::replayState().last();
    // Each value that differs, by name: the one that changed is the clue.
    std::string diffs;
    auto compare = [&](const char* name, long long was, long long recorded) {
        if (was == recorded) return;
        if (!diffs.empty()) diffs += ", ";
        diffs += std::string(name) + " " + std::to_string(was) + ", recorded " + std::to_string(recorded);
    };
    if (!got) {
        compare("distance", 0, r.distance);
        if (diffs.empty()) diffs = "it did not end";
    } else {
        compare("frames", got->frames, r.frames);
        auto death = [](std::uint32_t f) {
            return f == cumulo::replay::kNoDeath ? -1LL : static_cast<long long>(f);
        };
        compare("death frame", death(got->deathFrame), death(r.deathFrame));
        compare("distance", got->distance, r.distance);
        compare("coins", got->coins, r.coins);
    }
    if (diffs.empty()) return {};
    return "the replay went another way than its recording (" + diffs + ")";
}

void addReplayCommands(Console& c, StateView& view) {
    c.add("record", [](const Console::Args& a) {
        if (a.size() != 1) throw ScriptError{2, "usage: record FILE"};
        cumulo::replayState().recorder.alsoWriteTo(a[0]);
    });
    c.add("replay", [&c](const Console::Args& a) {
        if (a.size() != 1) throw ScriptError{2, "usage: replay FILE"};
        playToEnd(c, readOrThrow(a[0]));
    });
    c.add("spawnlog", [&c](const Console::Args& a) {
        if (!a.empty()) throw ScriptError{2, "usage: spawnlog"};
        c.out() << cumulo::replayState().spawnLog.json() << "\n";
    });
    // What the sky shows: its evening and night layers' opacity, and the look
    // the time of day last asked for.
    view.addSection("sky", [] {
        auto alphaOf = [](const char* name) -> json {
            eng::GameObject* o = eng::scene().findAnyByName(name);
            const eng::Sprite* s = o ? o->get<eng::Sprite>() : nullptr;
            return s ? floatJson(s->color.a) : json(nullptr);
        };
        const cumulo::CambioTiempo* t = cumulo::CambioTiempo::inScene();
        using Look = cumulo::CambioTiempo::Look;
        const char* look = !t                           ? "none"
                           : t->look() == Look::Night   ? "night"
                           : t->look() == Look::Evening ? "evening"
                                                        : "day";
        return json{{"look", look}, {"evening", alphaOf("CieloTarde")}, {"night", alphaOf("CieloNoche")}};
    });
    view.addSection("replay", [] {
        cumulo::ReplayState& replays = cumulo::replayState();
        return json{{"recording", replays.recording()},
                    {"playing", replays.playing()},
                    {"frame", replays.frame()},
                    {"seed", std::to_string(replays.runSeed.seed())},
                    {"daily", replays.runSeed.daily()},
                    {"last", resultJson(replays.last())},
                    {"ghost", replays.ghostSettings.enabled()},
                    {"reducedMotion", replays.reducedMotion.enabled()},
                    {"dailyBest", replays.dailyHistory.todaysBest()},
                    {"streak", replays.dailyHistory.streak()}};
    });
}

int playReplayHeadless(Console& c, const std::string& path) {
    try {
        cumulo::replay::Recording r = readOrThrow(path);
        c.frames(1);  // the start-up sequence loads the records first
        playToEnd(c, r);
        c.runLine("state");
        // A replay that went another way than its recording is a failure, not
        // a result (a file edited by hand, or a game that is not the same).
        if (std::string why = replayDeparture(r); !why.empty()) {
            std::cerr << "cumulo: " << path << ": " << why << "\n";
            return 1;
        }
    } catch (const ScriptError& e) {
        std::cerr << "cumulo: " << e.message << "\n";
        return e.code;
    }
    return 0;
}

}  // namespace app
