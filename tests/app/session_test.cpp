// The session every host drives: real time into fixed steps, the catch-up
// cap, the hooks around each step, and the console's frames as ticks.
#include "app/session.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/console.h"
#include "game/game_state.h"
#include "game/replay/recording_platform.h"
#include "game/replay/replay_file.h"
#include "game/replay/replay_state.h"
#include "game/save/save_load.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

namespace {

constexpr double kStep = app::Session::kStep;

// A session on a headless platform with nothing in its scene: what tick does
// with time, seen through a hook counting steps.
struct Bare {
    plat::HeadlessPlatform platform;
    app::Session session{platform};
    int steps = 0;
    Bare() {
        session.addBeforeStep([this] { ++steps; });
    }
};

TEST(SessionTick, RealTimeBecomesWholeFixedSteps) {
    struct Case {
        const char* what;
        std::vector<double> ticks;  // real seconds per tick
        std::vector<int> steps;     // steps each tick takes
    } cases[] = {
        {"less than a step owes nothing yet", {0.25 * kStep, 0.5 * kStep}, {0, 0}},
        {"the remainder carries over", {0.6 * kStep, 0.6 * kStep, 0.6 * kStep, 0.3 * kStep}, {0, 1, 0, 1}},
        {"a slow frame catches up", {2.5 * kStep, 0.6 * kStep}, {2, 1}},
        {"exactly one step", {kStep, kStep, kStep}, {1, 1, 1}},
        {"no time, no step", {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        Bare b;
        double frames0 = b.session.engine().time().frameCount;
        int total = 0;
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            EXPECT_EQ(b.session.tick(c.ticks[i]), c.steps[i]) << c.what << ", tick " << i;
            total += c.steps[i];
        }
        EXPECT_EQ(b.steps, total) << c.what;
        EXPECT_EQ(b.session.engine().time().frameCount - frames0, total) << c.what;
        // The engine gets the fixed step, never the host's uneven time.
        EXPECT_NEAR(b.session.engine().time().realtime, total * kStep, 1e-12) << c.what;
    }
}

TEST(SessionTick, CatchUpIsCappedAndALongStallIsDropped) {
    Bare b;
    // A second's stall: four steps, the rest forgotten.
    EXPECT_EQ(b.session.tick(1.0), app::Session::kMaxCatchUp);
    EXPECT_EQ(b.session.tick(0.5 * kStep), 0);
    EXPECT_EQ(b.session.tick(0.5 * kStep), 1);

    // Four and a half steps owed: four now, and the half a step left is kept.
    Bare k;
    EXPECT_EQ(k.session.tick(4.5 * kStep), 4);
    EXPECT_EQ(k.session.tick(0.6 * kStep), 1);

    // A hidden window owes nothing for the time it was away.
    Bare h;
    EXPECT_EQ(h.session.tick(0.9 * kStep), 0);
    h.session.holdClock();
    EXPECT_EQ(h.session.tick(0.2 * kStep), 0);
    EXPECT_NEAR(h.session.untilNextStep(), 0.8 * kStep, 1e-12);
}

TEST(SessionTick, NoStepOnceTheHostQuits) {
    Bare b;
    b.session.stopWhen = [&b] { return b.steps >= 2; };
    EXPECT_EQ(b.session.tick(3 * kStep), 2);
    EXPECT_EQ(b.session.tick(kStep), 0);
}

TEST(SessionTick, HooksRunInTheirOrderAroundEachStep) {
    plat::HeadlessPlatform platform;
    app::Session session{platform};
    std::vector<std::string> seen;
    auto& time = session.engine().time();
    auto mark = [&](const char* name) {
        return [&, name] { seen.push_back(std::string(name) + "@" + std::to_string(time.frameCount)); };
    };
    session.addBeforeStep(mark("bot"));
    session.addBeforeStep(mark("soak"));
    session.addAfterStep(mark("mixer"));
    session.addAfterStep(mark("wav"));
    const long f = time.frameCount;
    EXPECT_EQ(session.tick(2 * kStep), 2);
    auto at = [&](const char* name, long n) { return std::string(name) + "@" + std::to_string(n); };
    EXPECT_EQ(seen, (std::vector<std::string>{at("bot", f), at("soak", f), at("mixer", f + 1), at("wav", f + 1),
                                              at("bot", f + 1), at("soak", f + 1), at("mixer", f + 2),
                                              at("wav", f + 2)}));
}

// The game started as the headless build starts it, with its console.
struct Game {
    explicit Game(const std::string& dataDir, double step = kStep) : session(platform, step) {
        platform.dataDirectory = dataDir;
        session.engine().screenWidth = 540;
        session.engine().screenHeight = 960;
        app::SessionSetup setup;
        setup.assets = CUMULO_TEST_ASSETS;
        setup.dataDir = dataDir;
        setup.seed = 3;
        setup.clock = [] { return std::int64_t{639000000000000000}; };  // one fixed local time
        session.start(setup);
        console = &session.openConsole(platform, out);
    }
    void run(const std::string& lines) {
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line)) {
            try {
                console->runLine(line);
            } catch (const app::ScriptError& e) {
                ADD_FAILURE() << line << ": " << e.message;
            }
        }
    }
    app::json state() {
        app::json s = session.state().snapshot();
        s.erase("log");  // it names the temporary folders
        return s;
    }
    plat::HeadlessPlatform platform;
    app::Session session;
    std::ostringstream out;
    app::Console* console = nullptr;
};

constexpr const char* kIntoARun = "set datos.hasJugado true\nframes 1\ntap BotonJugar\nbot on\n";

TEST(SessionConsole, FramesAreTicksOfTheFixedStep) {
    app::json byFrames, byTicks, byUnevenTicks;
    {
        cumulo_test::TempDataDir dir;
        Game g(dir.path());
        g.run(kIntoARun);
        g.run("frames 600");
        byFrames = g.state();
    }
    {
        cumulo_test::TempDataDir dir;
        Game g(dir.path());
        g.run(kIntoARun);
        for (int i = 0; i < 600; ++i) g.session.tick(kStep);
        byTicks = g.state();
    }
    {
        // A host's clock: uneven frames, some slow, that add up to the same steps.
        cumulo_test::TempDataDir dir;
        Game g(dir.path());
        g.run(kIntoARun);
        const double pattern[] = {0.007, 0.0211, 0.0166, 0.049, 0.003, 0.0172};
        int steps = 0;
        for (int i = 0; steps < 600; ++i) {
            const int left = 600 - steps;
            steps += g.session.tick(left < 4 ? kStep : pattern[i % 6]);
        }
        EXPECT_EQ(steps, 600);
        byUnevenTicks = g.state();
    }
    EXPECT_TRUE(byFrames["run"]["jugando"].get<bool>() || byFrames["replay"]["last"].is_object());
    EXPECT_EQ(byFrames, byTicks);
    EXPECT_EQ(byFrames, byUnevenTicks);
}

TEST(SessionConsole, WaitCountsTheSessionsOwnStep) {
    struct Case {
        int fps;
        const char* line;
        int steps;
    } cases[] = {{60, "wait 1", 60}, {30, "wait 1", 30}, {60, "frames 7", 7}, {60, "key up hold 0.5", 30}};
    for (const Case& c : cases) {
        cumulo_test::TempDataDir dir;
        Game g(dir.path(), 1.0 / c.fps);
        int steps = 0;
        g.session.addBeforeStep([&steps] { ++steps; });
        g.run(c.line);
        EXPECT_EQ(steps, c.steps) << c.fps << " fps, " << c.line;
        // The game state is new with the session: its recordings claim the session's step.
        EXPECT_EQ(cumulo::replayState().recorder.step(), 1.0 / c.fps);
    }
}

// A run recorded with a focus loss between two frames, played back by bare
// ticks as the window and the page do: the session, not the console, applies
// the recorded focus changes before their step, so it goes the same way.
TEST(SessionReplay, AFocusLossBetweenFramesPlaysBackTheSameThroughTicks) {
    cumulo_test::TempDataDir dir;
    Game g(dir.path());
    g.run(kIntoARun);
    g.run(
        "wait 3\nbot off\nfocus out\nwait 1\nfocus in\ntap BotonReanudar\nwait 4\nbot on nopowers\nwait-death "
        "120\n"
        "bot off\nwait 8");
    const auto recorded = cumulo::replayState().last();
    ASSERT_TRUE(recorded.has_value());
    ASSERT_FALSE(recorded->played);
    cumulo::replay::Recording r;
    std::string why;
    ASSERT_TRUE(cumulo::replay::readFile(cumulo::game().saveLoad.pathOf(cumulo::ReplayState::kLastFile), r, why))
        << why;
    ASSERT_TRUE(cumulo::replayState().play(r, why)) << why;
    for (long i = 0; i < static_cast<long>(r.frames) + 600 && cumulo::replayState().playing(); ++i)
        g.session.tick(kStep);
    const auto played = cumulo::replayState().last();
    ASSERT_TRUE(played.has_value());
    EXPECT_TRUE(played->played);
    EXPECT_EQ(played->frames, recorded->frames);
    EXPECT_EQ(played->deathFrame, recorded->deathFrame);
    EXPECT_EQ(played->distance, recorded->distance);
    EXPECT_EQ(played->coins, recorded->coins);
}

}  // namespace
