#include "app/commands.h"
#include "app/console.h"
#include "game/game_state.h"

namespace app {

void addGoalsCommands(Console& c) {
    // `missions KIND KIND KIND`: which three are open (their progress comes
    // only from runs played afterwards).
    c.add("missions", [](const Console::Args& a) {
        const std::string usage = "usage: missions KIND KIND KIND (three different mission kinds)";
        if (a.size() != cumulo::kOpenMissions) throw ScriptError{2, usage};
        std::array<cumulo::MissionKind, cumulo::kOpenMissions> kinds{};
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            auto k = cumulo::kindById(a[i]);
            if (!k) throw ScriptError{2, "unknown mission kind '" + a[i] + "'; " + usage};
            kinds[i] = *k;
        }
        std::string why;
        if (!cumulo::game().goals.openKinds(kinds, why)) throw ScriptError{2, usage};
    });
}

}  // namespace app
