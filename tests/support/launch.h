#pragma once
// One launch of the game as the headless build makes it (540×960, the test
// assets), driven by console lines: for tests of the built scene that play
// it through the automation console.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/console.h"
#include "app/session.h"
#include "engine/engine.h"
#include "platform/headless/headless_platform.h"

namespace cumulo_test {

class Launch {
public:
    explicit Launch(const std::string& dataDir, std::uint64_t seed = 1) : dir(dataDir) {
        platform.dataDirectory = dataDir;
        engine.screenWidth = 540;
        engine.screenHeight = 960;
        app::SessionSetup setup;
        setup.assets = CUMULO_TEST_ASSETS;
        setup.dataDir = dataDir;
        setup.seed = seed;
        session.start(setup);
        console = &session.openConsole(platform, out);
    }
    // Runs script lines; the failure message (with its line) if one fails.
    std::string run(const std::string& script) {
        std::istringstream in(script);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            try {
                console->runLine(line);
            } catch (const app::ScriptError& e) {
                return "line " + std::to_string(n) + " (" + line + "): " + e.message;
            }
        }
        return {};
    }
    eng::GameObject* obj(const std::string& name) { return engine.scene().findAnyByName(name); }

    std::string dir;
    plat::HeadlessPlatform platform;
    app::Session session{platform};
    eng::Engine& engine = session.engine();
    std::ostringstream out;
    app::Console* console = nullptr;
};

}  // namespace cumulo_test
