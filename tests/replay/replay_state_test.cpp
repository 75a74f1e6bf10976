// The replay state is one object: a reset puts a fresh one in its place.
// Hosts set their step and game version before the session's reset, so those
// two must outlive it, or every recording would claim the wrong step.
#include "game/replay/replay_state.h"

#include <gtest/gtest.h>

#include "game/game_state.h"

using namespace cumulo;

namespace {

TEST(ReplayState, AResetForgetsTheRunsButKeepsTheHostsStepAndVersion) {
    GameState gameState;
    ReplayState::reset();
    ReplayState& before = replayState();
    before.recorder.setStep(1.0 / 30.0);
    before.recorder.setGameVersion("9.9.9");
    before.runSeed.markDaily(true);
    before.runSeed.startWith(42);
    before.runSeed.force(7);
    before.spawnLog.add("Coin", 1.5f);
    before.recorder.start(42, true);
    ASSERT_TRUE(before.recording());

    ReplayState::reset();
    ReplayState& after = replayState();
    EXPECT_FALSE(after.recording());
    EXPECT_FALSE(after.playing());
    EXPECT_FALSE(after.last().has_value());
    EXPECT_EQ(after.frame(), 0u);
    EXPECT_EQ(after.runSeed.seed(), 0u);
    EXPECT_FALSE(after.runSeed.daily());
    EXPECT_FALSE(after.runSeed.forced());
    EXPECT_TRUE(after.spawnLog.entries().empty());

    after.recorder.start(5, false);
    std::optional<replay::Recording> r = after.recorder.finish(10, replay::kNoDeath, 3, 1);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->step, 1.0 / 30.0);
    EXPECT_EQ(r->gameVersion, "9.9.9");
    EXPECT_EQ(r->seed, 5u);
    ReplayState::reset();
}

}  // namespace
