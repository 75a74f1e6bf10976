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
            missions[id] = json{
                {"level", m.level}, {"progress", m.progress}, {"target", m.target()}, {"reward", m.reward()}};
        }
        json finished = json::array();
        for (const auto& m : goals.lastFinished())
            if (m) finished.push_back(std::string(cumulo::kindInfo(m->kind).id));
        return json{{"open", open},
                    {"missions", missions},
                    {"done", goals.missions().done},
                    {"finished", finished},
                    {"reward", goals.lastReward()}};
    });
}

}  // namespace app
