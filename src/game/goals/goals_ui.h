#pragma once
// The missions on screen: the list behind the main menu's missions control,
// and the banner that celebrates a finished one at the game over.
#include <array>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/object.h"
#include "game/goals/achievements.h"
#include "game/goals/missions.h"

namespace cumulo {

// A mission's line in the player's language, its target in place of "{n}".
std::string missionText(const Mission& m);
// An achievement's line (`index` in table order), its goal in place of "{n}".
std::string achievementText(int index);

// One mission's row: what to do, the reward, the progress as a bar and as
// numbers. `fill` is a plain rectangle stretched from the left edge of
// `barLeft` over `barWidth` reference pixels.
struct MissionRow {
    eng::CompRef<eng::TextLabel> text, reward, count;
    eng::ObjRef fill;
    float barLeft = 0, barWidth = 0;
    void show(const Mission& m) const;
    // Text, count and bar alone (no reward).
    void show(const std::string& what, std::int32_t done, std::int32_t goal) const;
};

// "MissionsPanel": the three open missions, written each time it opens.
class MissionsList : public eng::Cloneable<MissionsList, eng::Behaviour> {
public:
    std::array<MissionRow, kOpenMissions> rows;
    void onActivated() override;
};

// The back key on the missions card closes it, and only it (the main menu
// under it would ask to exit).
class MissionsBackKey : public eng::Cloneable<MissionsBackKey, eng::Behaviour> {
public:
    eng::CompRef<eng::AudioSource> audio;  // the back key's sound
    bool onBack() override;
};

// "AchievementsPanel": every achievement, the unlocked ones in gold.
class AchievementsList : public eng::Cloneable<AchievementsList, eng::Behaviour> {
public:
    std::vector<eng::CompRef<eng::TextLabel>> names, counts;  // in table order
    void onActivated() override;
};

// A bar chart: `bars` plain rectangles standing on a base line at `baseY`,
// each at most `height` tall, scaled to the largest value.
struct BarChart {
    std::vector<eng::ObjRef> bars;
    float baseY = 0, height = 0;
    void show(const std::vector<std::int32_t>& values) const;
};

// "StatsPanel": the lifetime totals, the favourite power, and two charts:
// the last 30 days' daily bests and the last 50 runs' distances.
class StatsView : public eng::Cloneable<StatsView, eng::Behaviour> {
public:
    std::vector<eng::CompRef<eng::TextLabel>> lines;  // runs, distance, coins, best daily, power
    BarChart daily, runs;
    void onActivated() override;
};

// Under the daily card: today's prize (or that it is won) and the streak prizes.
class DailyStakes : public eng::Cloneable<DailyStakes, eng::Behaviour> {
public:
    eng::CompRef<eng::TextLabel> prize, streaks;
    void onActivated() override;
};

// Over the game-over card, taking no taps: each mission the run finished
// and each achievement it unlocked, for a moment each, with a sound; then it
// hides.
class MissionBanner : public eng::Cloneable<MissionBanner, eng::Behaviour> {
public:
    static constexpr float kSeconds = 2.5f;  // each one, real time
    eng::ObjRef banner;                      // hidden between celebrations
    eng::CompRef<eng::TextLabel> title;
    MissionRow row;
    eng::CompRef<eng::AudioSource> sound;
    void onFrame() override;

private:
    std::size_t next_ = 0;
    float shownFor_ = 0;
    bool showing_ = false;
};

}  // namespace cumulo
