#pragma once
// Missions: three short goals open at a time, each paying coins when done.
//
// A mission is a kind from the table below and a level; the level makes the
// target (and the reward) larger. A finished mission is replaced by one of
// another kind that is not open, at least as hard as the player's progress,
// so the three open ones never repeat each other.
//
// "goals.progress", beside the three records (never inside them), as text:
//   goals 1
//   done N                      missions finished so far
//   daily N                     the local day (days since 0001-01-01) of the
//                               last daily prize, 0 for none
//   levels L0 L1 ... L8         the next level of each kind
//   mission KIND LEVEL PROGRESS (three lines, three different kinds)
//   pay AMOUNT COINS            only while a reward is being paid (below)
// Read strictly: anything else is refused whole and the file kept aside.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cumulo {

enum class MissionKind : std::uint8_t {
    CoinsInRun,     // collect N coins in one run
    DistanceInRun,  // fly N m in one run
    FirePowers,     // fire N powers, over any runs
    PassAliens,     // outlast N aliens (every shot fired while flying)
    Revive,         // come back after a crash N times
    PlayDaily,      // play the daily run N times
    StillDistance,  // fly N m in one run without changing column
    RunsPlayed,     // finish N runs
    CoinsTotal,     // collect N coins over any runs
};
inline constexpr int kMissionKinds = 9;
inline constexpr int kOpenMissions = 3;

struct MissionKindInfo {
    std::string_view id;  // in the file, the state and the text keys
    bool perRun;          // the best of one run counts, not a sum of runs
    std::int32_t base;    // target at level 0
    std::int32_t step;    // added to the target per level
    std::int32_t reward;  // coins at level 0
    std::int32_t rewardStep;
};
const MissionKindInfo& kindInfo(MissionKind k);
std::optional<MissionKind> kindById(std::string_view id);

struct Mission {
    MissionKind kind = MissionKind::CoinsInRun;
    std::int32_t level = 0;
    std::int32_t progress = 0;

    std::int32_t target() const;
    std::int32_t reward() const;
    bool finished() const { return progress >= target(); }
    friend bool operator==(const Mission&, const Mission&) = default;
};

// A reward on its way into the coins. The coins before it are kept with it,
// so that after a crash the saved coins tell whether it was paid: equal to
// `coinsBefore` it was not, anything else it was (only this payment writes
// the coins between the two writes of this file around it).
struct Payment {
    std::int32_t amount = 0;
    std::int32_t coinsBefore = 0;
    friend bool operator==(const Payment&, const Payment&) = default;
};

// The daily run's stakes: coins for the day's first daily run, and more on
// the days a streak reaches 3, 7 or 30 days in a row.
struct StreakPrize {
    int days;
    std::int32_t coins;
};
inline constexpr std::int32_t kDailyPrize = 50;
inline constexpr std::array<StreakPrize, 3> kStreakPrizes{{{3, 150}, {7, 400}, {30, 1500}}};
// The day's prize for a first daily run that makes a streak of `streak` days.
std::int32_t dailyPrize(int streak);

struct MissionsRecord {
    std::int32_t done = 0;
    std::int64_t prizedDay = 0;
    std::array<std::int32_t, kMissionKinds> levels{};
    std::array<Mission, kOpenMissions> open{{
        {MissionKind::CoinsInRun, 0, 0},
        {MissionKind::DistanceInRun, 0, 0},
        {MissionKind::FirePowers, 0, 0},
    }};
    std::optional<Payment> pay;

    friend bool operator==(const MissionsRecord&, const MissionsRecord&) = default;

    // False with why, `out` untouched, unless the text is exactly a file
    // format() could have written.
    static bool parse(const std::string& text, MissionsRecord& out, std::string& why);
    static std::string format(const MissionsRecord& r);
};

// What one run did, as far as missions care.
struct RunTally {
    std::int32_t coins = 0;
    std::int32_t distance = 0;
    std::int32_t powers = 0;
    std::int32_t aliens = 0;
    std::int32_t revives = 0;
    std::int32_t stillBest = 0;  // the longest stretch flown in one column
    bool daily = false;
    std::array<std::int32_t, 3> powerKinds{};  // fired: rocket, bubble, mini rockets
    std::int32_t hero = 1;                     // the character flown

    std::int32_t valueFor(MissionKind k) const;
};

// Adds the run to the open missions; each one it finishes is replaced (in
// its slot) and returned, in slot order, with its final progress. The
// rewards are the caller's to pay.
std::array<std::optional<Mission>, kOpenMissions> applyRun(MissionsRecord& r, const RunTally& run);

}  // namespace cumulo
