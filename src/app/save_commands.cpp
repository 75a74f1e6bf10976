/*
 * Adds the console's save and load commands; both check their single argument through the same
 * helper, then call the matching method of the current game's saveLoad.
 */
#include "app/commands.h"
#include "app/console.h"
#include "game/game_state.h"
#include "game/save/save_load.h"

namespace app {

void addSaveCommands(Console& c) {
    // Throws before any record is touched, so a caller gets back one of the three names and
    // exactly one of its ifs matches. The verb only fills the usage text.
    auto pick = [](const Console::Args& a, const char* verb) -> std::string {
        if (a.size() != 1 || (a[0] != "datos" && a[0] != "fechas" && a[0] != "evaluador"))
            throw ScriptError{2, std::string("usage: ") + verb + " datos|fechas|evaluador"};
        return a[0];
    };
    c.add("save", [pick](const Console::Args& a) {
        std::string n = pick(a, "save");
        if (n == "datos") cumulo::game().saveLoad.SaveDataG();
        if (n == "fechas") cumulo::game().saveLoad.SaveDataFechas();
        if (n == "evaluador") cumulo::game().saveLoad.SaveDataEvaluador();
    });
    c.add("load", [pick](const Console::Args& a) {
        std::string n = pick(a, "load");
        if (n == "datos") cumulo::game().saveLoad.LoadDataG();
        if (n == "fechas") cumulo::game().saveLoad.LoadDataFechas();
        if (n == "evaluador") cumulo::game().saveLoad.LoadDataEvaluador();
    });
}

}  // namespace app
