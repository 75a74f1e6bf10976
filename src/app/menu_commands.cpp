// Console commands for the menus: the window losing and regaining focus.
#include "app/console.h"
#include "app/session.h"

namespace app {

void addMenuCommands(Console& c) {
    c.add("focus", [&c](const Console::Args& a) {
        if (a.size() != 1 || (a[0] != "out" && a[0] != "in")) throw ScriptError{2, "usage: focus out|in"};
        // Losing focus pauses a live run and holds the death card; regaining
        // it lets the death card count on and leaves the pause for the player
        // to end, as on a phone coming back from another app.
        windowFocusChanged(a[0] == "in");
        c.frames(1);
    });
}

}  // namespace app
