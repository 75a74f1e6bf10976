#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class FileRead { Ok, Missing, Failed };

// Reads a whole regular file. The open never blocks, so a FIFO or a device
// planted at the path is refused (Failed, with `why`) instead of hanging us;
// so is anything larger than `maxBytes`.
FileRead readRegularFile(const std::string& path, std::string& out, std::string& why,
                         std::size_t maxBytes = std::size_t{64} << 20);

// Text resources by path ("Idiomas/espanol"), looked up under the asset roots.
class Resources {
public:
    static void setRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& roots();
    // The file at root/path, or root/path.json, or root/path.txt; none if absent
    // or unreadable (a debug line says why when it is there but unreadable).
    static std::optional<std::string> loadText(const std::string& path);
    // The full file path of an asset, or empty.
    static std::string locate(const std::string& relative);
};

}  // namespace eng
