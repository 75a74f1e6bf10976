#include <iostream>

#include "app/game_app.h"
#include "app/options.h"
#include "game/save/dump.h"

int main(int argc, char** argv) {
    std::string error;
    auto opts = app::parseOptions(argc, argv, error);
    if (!opts) {
        std::cerr << error << "\n" << app::usage();
        return 2;
    }
    if (opts->help) {
        std::cout << "Cumulo " << CUMULO_VERSION << ": climb the sky, dodge, collect.\n" << app::usage();
        return 0;
    }
    if (opts->version) {
        std::cout << "cumulo " << CUMULO_VERSION << "\n";
        return 0;
    }
    if (!opts->dumpSave.empty()) return cumulo::dumpSaveFile(opts->dumpSave, std::cout, std::cerr);
    if (opts->headless) return app::runHeadless(*opts);
    return app::runWindowed(*opts);
}
