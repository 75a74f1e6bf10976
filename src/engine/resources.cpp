#include "engine/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace {
std::vector<std::string>& rootList() {
    static std::vector<std::string> r;
    return r;
}
bool safeRelative(const std::string& p) {
    // Resource paths come from our own code; still, never climb out of a root.
    if (p.empty() || p[0] == '/') return false;
    for (auto& part : std::filesystem::path(p))
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::setRoots(std::vector<std::string> roots) { rootList() = std::move(roots); }
const std::vector<std::string>& Resources::roots() { return rootList(); }

std::string Resources::locate(const std::string& rel) {
    if (!safeRelative(rel)) return {};
    for (auto& r : rootList()) {
        std::filesystem::path p = std::filesystem::path(r) / rel;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::optional<std::string> Resources::loadText(const std::string& path) {
    for (const char* ext : {"", ".json", ".txt"}) {
        std::string f = locate(path + ext);
        if (f.empty()) continue;
        std::ifstream in(f, std::ios::binary);
        if (!in) continue;
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    return std::nullopt;
}

}  // namespace eng
