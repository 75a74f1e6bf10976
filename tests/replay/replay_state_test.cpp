// The replay state is part of the game state: a new game state has a fresh
// one, and nothing of the runs before it carries over.
#include "game/replay/replay_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/game_state.h"

using namespace cumulo;

namespace {

TEST(ReplayState, ANewGameStateForgetsTheRuns) {
    auto first = std::make_unique<GameState>();
    ReplayState& before = replayState();
    before.recorder.setStep(1.0 / 30.0);
    before.recorder.setGameVersion("9.9.9");
    before.runSeed.markDaily(true);
    before.runSeed.startWith(42);
    before.runSeed.force(7);
    before.spawnLog.add("Coin", 1.5f);
    before.recorder.start(42, true);
    ASSERT_TRUE(before.recording());

    first.reset();
    GameState second;
    ReplayState& after = replayState();
    EXPECT_FALSE(after.recording());
    EXPECT_FALSE(after.playing());
    EXPECT_FALSE(after.last().has_value());
    EXPECT_EQ(after.frame(), 0u);
    EXPECT_EQ(after.runSeed.seed(), 0u);
    EXPECT_FALSE(after.runSeed.daily());
    EXPECT_FALSE(after.runSeed.forced());
    EXPECT_TRUE(after.spawnLog.entries().empty());

    // The host sets its step and version on each new one.
    after.recorder.setStep(1.0 / 30.0);
    after.recorder.setGameVersion("9.9.9");
    after.recorder.start(5, false);
    std::optional<replay::Recording> r = after.recorder.finish(10, replay::kNoDeath, 3, 1);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->step, 1.0 / 30.0);
    EXPECT_EQ(r->gameVersion, "9.9.9");
    EXPECT_EQ(r->seed, 5u);
}

}  // namespace
