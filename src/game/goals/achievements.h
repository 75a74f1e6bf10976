#pragma once
// Achievements: lasting marks of what the player has done over all runs,
// counted from lifetime totals kept in a file of their own.
//
// "stats.progress", beside the three records (never inside them), as text:
//   stats 1
//   METRIC N            one line per metric, in the order of Metric
//   unlocked MASK       one bit per achievement, in table order
//   recent D1 D2 ...    the distances of the last runs, oldest first (at most 50)
// Read strictly: anything else is refused whole and the file kept aside.
// Achievements pay nothing, so losing a write to a kill loses at most the
// last run's totals, never coins.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cumulo {

enum class Metric : std::uint8_t {
    Best,         // the longest run, m
    Distance,     // m flown over all runs
    Coins,        // coins taken over all runs
    Runs,         // runs finished
    DailyStreak,  // the longest run of days with the daily run played
    RunsHero1,    // runs finished with each character
    RunsHero2,
    Rockets,  // each power fired
    Bubbles,
    MiniRockets,
    Revives,
    Aliens,    // aliens outlasted
    Missions,  // missions finished
};
inline constexpr int kMetrics = 13;

struct AchievementInfo {
    std::string_view id;
    Metric metric;
    std::int32_t goal;
    std::string_view key;      // its text in the language files ("{n}": the goal)
    std::string_view english;  // when no language file could be read
};
inline constexpr int kAchievements = 21;
const std::array<AchievementInfo, kAchievements>& achievements();
std::string_view metricId(Metric m);

struct Lifetime {
    std::array<std::int32_t, kMetrics> value{};
    std::uint32_t unlocked = 0;
    static constexpr std::size_t kRecentRuns = 50;
    std::vector<std::int32_t> recent;
    void addRecent(std::int32_t distance);

    std::int32_t& operator[](Metric m) { return value[static_cast<std::size_t>(m)]; }
    std::int32_t operator[](Metric m) const { return value[static_cast<std::size_t>(m)]; }
    bool has(int achievement) const { return (unlocked >> achievement) & 1u; }
    // Marks every achievement its metric has reached; the bits newly set.
    std::uint32_t unlockReached();

    friend bool operator==(const Lifetime&, const Lifetime&) = default;
    static bool parse(const std::string& text, Lifetime& out, std::string& why);
    static std::string format(const Lifetime& l);
};

}  // namespace cumulo
