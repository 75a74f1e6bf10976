/*
 * Finds asset files under an ordered list of root directories and reads them whole. Lookups first
 * refuse paths that could leave a root, then try the roots in order, so setRoots has to run before
 * them. loadText also tries extensions and reads through readRegularFile, whose three-way result
 * decides whether the search goes on or ends.
 */
#include "engine/resources.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log.h"

namespace eng {
namespace {
// Built on first use, so it exists even when called while other globals are still being
// initialised.
std::vector<std::string>& rootList() {
    static std::vector<std::string> r;
    return r;
}
bool safeRelative(const std::string& p) {
    // Resource paths come from our own code; still, never climb out of a root.
    if (p.empty() || p[0] == '/') return false;
    // Whole path parts are compared: "a..b/c" passes, while "a/../b" is refused although it would
    // stay inside the root.
    for (auto& part : std::filesystem::path(p))
        if (part == "..") return false;
    return true;
}
}  // namespace

// `why` is set on Failed and left alone on Missing. If the open itself fails, `out` keeps its old
// content; a later failure empties it, so no partial text gets out.
FileRead readRegularFile(const std::string& path, std::string& out, std::string& why, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        why = std::string("cannot open: ") + std::strerror(errno);
        return FileRead::Failed;
    }
    struct stat st {};
    FileRead result = FileRead::Ok;
    // The check is made on the open descriptor, so the file tested is the one read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        why = std::string("cannot stat: ") + std::strerror(errno);
        result = FileRead::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        result = FileRead::Failed;
    } else {
        out.clear();
        char buf[16384];
        for (;;) {
            const ssize_t r = ::read(fd, buf, sizeof buf);
            if (r < 0) {
                // A signal cut the read short before it delivered anything; try again.
                if (errno == EINTR) continue;
                why = std::string("cannot read: ") + std::strerror(errno);
                result = FileRead::Failed;
                break;
            }
            if (r == 0) break;
            // Counts the bytes actually read, so a file that grows meanwhile is still bounded.
            // With maxBytes 20000, chunks of 16384 and 3616 pass; one byte more fails.
            if (out.size() + static_cast<std::size_t>(r) > maxBytes) {
                why = "larger than " + std::to_string(maxBytes) + " bytes";
                result = FileRead::Failed;
                break;
            }
            out.append(buf, static_cast<std::size_t>(r));
        }
    }
    ::close(fd);
    if (result != FileRead::Ok) out.clear();
    return result;
}

void Resources::setRoots(std::vector<std::string> roots) { rootList() = std::move(roots); }
const std::vector<std::string>& Resources::roots() { return rootList(); }

// The first root holding a regular file wins, and no extension is added. The error_code overload
// makes a failed check count as "not here" instead of throwing.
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
    // Extensions are the outer loop: "x" in the last root is found before "x.json" in the first.
    for (const char* ext : {"", ".json", ".txt"}) {
        const std::string rel = path + ext;
        if (!safeRelative(rel)) continue;
        for (auto& r : rootList()) {
            const std::string f = (std::filesystem::path(r) / rel).string();
            std::error_code ec;
            // Directories are folders of assets, not candidates.
            if (std::filesystem::is_directory(f, ec)) continue;
            std::string text, why;
            switch (readRegularFile(f, text, why)) {
                case FileRead::Missing:
                    // Continues with the next root, not the next extension.
                    continue;
                case FileRead::Ok:
                    return text;
                case FileRead::Failed:
                    debugLog(std::string("resources: ").append(f).append(" not read: ").append(why));
                    // A file that is there but unreadable ends the search, so a copy in a later
                    // root does not silently take its place.
                    return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

}  // namespace eng
