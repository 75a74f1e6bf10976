#pragma once
// The player's goals beside the run: the open missions and what the current
// run did for them; one of the game state's parts (`game().goals`).
//
// Only a run the player flies counts: while a replay plays (watching a run,
// or a check replaying one) no event is taken and nothing is written. The
// run's events come from the behaviours that make them happen (a power
// fired, a coin taken, a column changed, a revival, an alien outlasted); the
// distance and whether it was the daily run are read from the run at its end.
//
// Paying a reward touches two files, the coins in DatosG and this one, so it
// goes in three atomic writes: this file with the new missions and a `pay`
// line (the amount and the coins before it), then DatosG with the coins,
// then this file without the line. Killed anywhere in between, the next start
// finds the `pay` line and the saved coins tell which side of the coin write
// it stopped on: the reward is paid then, or it was already; never twice.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "game/goals/achievements.h"
#include "game/goals/missions.h"

namespace cumulo {

class Goals {
public:
    static constexpr const char* kFile = "/goals.progress";
    static constexpr const char* kStatsFile = "/stats.progress";

    // Reads the file (once) and settles a payment a crash left halfway.
    // Called at start, after the records are loaded.
    void load();
    const MissionsRecord& missions();
    const Lifetime& lifetime();

    // ---- the run's events (ignored while a replay plays)
    void runStarted();
    void coinTaken();
    // `which`: 1 the rocket, 2 the bubble, 3 the mini rockets.
    void powerFired(int which);
    void revived();
    void alienPassed();
    // The character changed column at the current distance.
    void steered();
    // The run is over and its coins and best are saved: the missions take
    // it, and the rewards of those it finished are paid.
    void runEnded();

    // The missions the last run finished (shown on the game-over card), and
    // the coins they paid.
    const std::array<std::optional<Mission>, kOpenMissions>& lastFinished() const { return lastFinished_; }
    std::int32_t lastReward() const { return lastReward_; }
    // Of that, the daily run's prize (0 unless the run was the day's first daily run).
    std::int32_t lastDailyPrize() const { return lastDailyPrize_; }
    // Whether today's daily prize is still to win, and what it would pay.
    bool dailyPrizeOpen();
    std::int32_t dailyPrizeToday();
    // The achievements the last run unlocked (bits in table order).
    std::uint32_t lastUnlocked() const { return lastUnlocked_; }
    const RunTally& tally() const { return tally_; }
    // True once after a run that finished a mission (the banner's cue).
    bool takeCelebration() { return std::exchange(celebrate_, false); }

    // Opens these three kinds (different ones) at their next levels, with no
    // progress, and saves: lets a script try any kind. False with why.
    bool openKinds(const std::array<MissionKind, kOpenMissions>& kinds, std::string& why);

    // Tests only: called after each write of a payment (1: the pay line, 2:
    // the coins, 3: the line cleared); throwing from it stands for a kill.
    std::function<void(int)> afterPayStep;

private:
    bool live() const;
    bool write();
    void pay();

    void loadLifetime();
    void addToLifetime();

    std::optional<MissionsRecord> record_;
    std::optional<Lifetime> life_;
    std::uint32_t lastUnlocked_ = 0;
    RunTally tally_;
    bool inRun_ = false;
    std::int32_t lastSteer_ = 0;
    std::array<std::optional<Mission>, kOpenMissions> lastFinished_{};
    std::int32_t lastReward_ = 0;
    std::int32_t lastDailyPrize_ = 0;
    bool celebrate_ = false;
};

}  // namespace cumulo
