/*
 * Holds an on/off setting backed by a small file. The first enabled() call reads the file and
 * caches the answer in on_; set() replaces the cached value and writes the file at once.
 */
#include "game/replay/ghost_settings.h"

#include <string>

#include "engine/log.h"
#include "game/game_state.h"
#include "game/replay/small_file.h"
#include "game/save/save_load.h"

namespace cumulo {

bool GhostSettings::enabled() {
    if (!on_) {
        on_ = byDefault_;
        if (!game().saveLoad.dataDir().empty()) {
            bool missing = false;
            auto text = readSmallFile(game().saveLoad.pathOf(file_), missing);
            // The text must match exactly, newline included: "1" alone is refused and the default
            // stays. A missing file also gives the default, but silently.
            if (text && (*text == "0\n" || *text == "1\n"))
                on_ = *text == "1\n";
            else if (!missing) {
                game().saveLoad.refused(game().saveLoad.pathOf(file_));
                eng::debugLog(std::string("save: ") + (file_ + 1) +
                              " not loaded: not '0' or '1'; kept aside before the next save");
            }
        }
    }
    return *on_;
}

void GhostSettings::set(bool on) {
    on_ = on;
    writeSmallFile(file_, on ? "1\n" : "0\n");
}

}  // namespace cumulo
