#include "game/replay/small_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/log.h"
#include "game/game_state.h"
#include "game/save/file_io.h"
#include "game/save/save_load.h"

namespace cumulo {

std::optional<std::string> readSmallFile(const std::string& path, bool& missing) {
    missing = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        missing = true;
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kSmallFileMaxBytes) return std::nullopt;
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    if (s.size() > kSmallFileMaxBytes) return std::nullopt;
    return s;
}

bool writeSmallFile(const char* file, const std::string& text) {
    if (game().saveLoad.dataDir().empty() || game().saveLoad.congelado) return false;
    std::string why;
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (!replaceFileAtomically(game().saveLoad.pathOf(file), bytes, why)) {
        eng::debugLog(std::string("save: ") + (file + 1) + " not saved: " + why);
        return false;
    }
    return true;
}

}  // namespace cumulo
