/*
 * Converts between strings and the byte vectors of the save layer. The reason for a failed read is
 * dropped, while that of a failed write is logged.
 */
#include "game/replay/small_file.h"

#include <cstdint>
#include <vector>

#include "engine/log.h"
#include "game/game_state.h"
#include "game/save/file_io.h"
#include "game/save/save_load.h"

namespace cumulo {

std::optional<std::string> readSmallFile(const std::string& path, bool& missing) {
    missing = false;
    std::vector<std::uint8_t> bytes;
    std::string why;
    switch (readSaveFile(path, bytes, why, kSmallFileMaxBytes)) {
        case ReadStatus::Missing:
            // Set on this path alone, so a caller can tell an absent file from one that could not
            // be read.
            missing = true;
            return std::nullopt;
        case ReadStatus::Failed:
            return std::nullopt;
        case ReadStatus::Ok:
            break;
    }
    return std::string(bytes.begin(), bytes.end());
}

bool writeSmallFile(const char* file, const std::string& text) {
    if (game().saveLoad.dataDir().empty() || game().saveLoad.congelado) return false;
    std::string why;
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (!game().saveLoad.writeOwned(game().saveLoad.pathOf(file), bytes, why)) {
        // `file + 1` skips the leading slash, so "/name" is logged as "name"; `file` must
        // therefore not be empty.
        eng::debugLog(std::string("save: ") + (file + 1) + " not saved: " + why);
        return false;
    }
    return true;
}

}  // namespace cumulo
