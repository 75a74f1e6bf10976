/*
 * Adds a "goals" section to the state that scripts query. Its callback reads the game's current
 * goals and builds fresh JSON from them: open missions, lifetime figures, the daily prize,
 * achievements and what was last finished, unlocked or paid.
 */
#include "app/state.h"
#include "game/game_state.h"

namespace app {

void addGoalsState(StateView& view) {
    // Kinds as keys and lists, so a script can say `goals.open has "revive"`
    // and `goals.missions.revive.progress == 1`.
    view.addSection("goals", [] {
        cumulo::Goals& goals = cumulo::game().goals;
        json open = json::array();
        json missions = json::object();
        for (const cumulo::Mission& m : goals.missions().open) {
            const std::string id(cumulo::kindInfo(m.kind).id);
            open.push_back(id);
            // The kind's id is the key, so this relies on the open missions being of different
            // kinds; a second one of the same kind would replace the first here but still show
            // twice in `open`.
            missions[id] = json{
                {"level", m.level}, {"progress", m.progress}, {"target", m.target()}, {"reward", m.reward()}};
        }
        json finished = json::array();
        // Slots may be empty, so only the filled ones are listed.
        for (const auto& m : goals.lastFinished())
            if (m) finished.push_back(std::string(cumulo::kindInfo(m->kind).id));
        const cumulo::Lifetime& life = goals.lifetime();
        json stats = json::object();
        for (int m = 0; m < cumulo::kMetrics; ++m)
            stats[std::string(cumulo::metricId(static_cast<cumulo::Metric>(m)))] =
                life.value[static_cast<std::size_t>(m)];
        json unlocked = json::array(), fresh = json::array();
        for (int a = 0; a < cumulo::kAchievements; ++a) {
            const std::string id(cumulo::achievements()[static_cast<std::size_t>(a)].id);
            if (life.has(a)) unlocked.push_back(id);
            // lastUnlocked is a bit mask with bit `a` for achievement `a`: a value of 5 (binary
            // 101) lists achievements 0 and 2.
            if ((goals.lastUnlocked() >> a) & 1u) fresh.push_back(id);
        }
        return json{{"open", open},
                    {"stats", stats},
                    {"daily", json{{"open", goals.dailyPrizeOpen()},
                                   {"prize", goals.dailyPrizeToday()},
                                   {"paid", goals.lastDailyPrize()}}},
                    {"achievements", unlocked},
                    {"unlocked", fresh},
                    {"missions", missions},
                    {"done", goals.missions().done},
                    {"finished", finished},
                    {"reward", goals.lastReward()}};
    });
}

}  // namespace app
