#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/game_app.h"
#include "app/options.h"
#include "game/save/dump.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures come and go in blocks of megabytes. With a fixed threshold
    // each such block is mapped on its own and goes back to the system when
    // freed (glibc's moving threshold would soon keep them in the heap, where
    // freed memory stays resident), and with one arena the raster workers'
    // frees are not kept aside per thread.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 1);
#endif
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
