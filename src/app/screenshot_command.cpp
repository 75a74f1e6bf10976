/*
 * Adds the console command that writes the engine's current picture to a PNG file, turning a bad
 * name or a failed write into a script error.
 */
#include "app/commands.h"
#include "app/console.h"
#include "platform/render/scene_renderer.h"

namespace app {

void addScreenshotCommand(Console& c) {
    c.add("screenshot", [&c](const Console::Args& a) {
        if (a.size() != 1) throw ScriptError{2, "usage: screenshot FILE.png"};
        std::string path = a[0];
        if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
            path = path.substr(1, path.size() - 2);
        // The length test comes first because size() - 4 would wrap round on a shorter name. The
        // match is case-sensitive.
        if (path.size() < 4 || path.substr(path.size() - 4) != ".png")
            throw ScriptError{2, "screenshot needs a .png file name"};
        std::string err;
        if (!plat::saveScreenshot(c.engine(), path, &err)) throw ScriptError{2, "screenshot failed: " + err};
    });
}

}  // namespace app
