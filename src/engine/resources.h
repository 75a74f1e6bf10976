#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Text resources by path ("Idiomas/espanol"), looked up under the asset roots.
class Resources {
public:
    static void setRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& roots();
    // The file at root/path, or root/path.json, or root/path.txt; none if absent.
    static std::optional<std::string> loadText(const std::string& path);
    // The full file path of an asset, or empty.
    static std::string locate(const std::string& relative);
};

}  // namespace eng
