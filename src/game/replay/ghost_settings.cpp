#include "game/replay/ghost_settings.h"

#include <optional>
#include <string>

#include "engine/log.h"
#include "game/replay/small_file.h"
#include "game/save/save_load.h"

namespace cumulo {

namespace {
std::optional<bool> g_fantasma;
}  // namespace

bool GhostSettings::activo() {
    if (!g_fantasma) {
        g_fantasma = true;
        if (!SaveLoad::dataDir().empty()) {
            bool missing = false;
            auto text = readSmallFile(SaveLoad::pathOf(kArchivo), missing);
            if (text && (*text == "0\n" || *text == "1\n"))
                g_fantasma = *text == "1\n";
            else if (!missing)
                eng::debugLog(std::string("save: ") + (kArchivo + 1) + " not loaded: not '0' or '1'");
        }
    }
    return *g_fantasma;
}

void GhostSettings::Cambiar(bool on) {
    g_fantasma = on;
    writeSmallFile(kArchivo, on ? "1\n" : "0\n");
}

void GhostSettings::RestoreInitial() { g_fantasma.reset(); }

}  // namespace cumulo
