/*
 * Reads, replaces and sets aside save files through POSIX calls, reporting failures as text in
 * `why`. A save goes to path.tmp, is flushed, then renamed over the old file, after which the
 * folder is flushed and the hook called. The replacing code and removeStaleTemporary must use the
 * same .tmp name, since a leftover there blocks the exclusive create. Checks on names use lstat,
 * so a link is judged as itself and not as its target.
 */
#include "game/save/file_io.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cumulo {
namespace {

// Call it straight after the failing step: another system call, such as close, may change errno.
std::string errnoText(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

// write may take fewer bytes than asked, so the loop goes on from where it stopped; a signal's
// interruption is retried. On false, errno still tells the cause.
bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing already
// written, so it is not reported.
void syncParentDir(const std::string& path) {
    // "saves/a" gives "saves", "/a" gives "/", and a bare "a" gives the current folder.
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ReadStatus readSaveFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why,
                        std::size_t maxBytes) {
    // O_NONBLOCK: a FIFO at the path must not stop us before the type check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // Missing is kept apart from Failed and leaves `why` as it was.
        if (errno == ENOENT) return ReadStatus::Missing;
        if (errno == ELOOP) {
            why = "a link, not a file";
            return ReadStatus::Failed;
        }
        why = errnoText("cannot open");
        return ReadStatus::Failed;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the name changes meanwhile.
    if (::fstat(fd, &st) != 0) {
        why = errnoText("cannot stat");
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return ReadStatus::Failed;
    }
    // From here on a failure can leave part of the file in `bytes`; use them only on Ok.
    bytes.clear();
    std::uint8_t buf[1024];
    for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            why = errnoText("cannot read");
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (r == 0) break;
        bytes.insert(bytes.end(), buf, buf + r);
        // Checked per chunk, so an endless or growing file stops within one buffer of the limit.
        // With a limit of 4096, a file of 4096 bytes passes and one of 4097 is refused.
        if (bytes.size() > maxBytes) {
            why = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return ReadStatus::Failed;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool removeStaleTemporary(const std::string& path) {
    const std::string tmp = path + ".tmp";
    struct stat st {};
    // lstat, not stat: a link planted at the name is not ours to follow.
    if (::lstat(tmp.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) return false;
    return ::unlink(tmp.c_str()) == 0;
}

// Also false when lstat fails for another reason, such as a folder that may not be searched.
bool entryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isOddEntry(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::string moveAside(const std::string& path, const std::string& stamp, std::string& why) {
    struct stat was {};
    if (::lstat(path.c_str(), &was) != 0) return {};  // nothing there to keep
    const std::string base = path + ".unreadable-" + stamp;
    // Tries the plain name, then -2 up to -99.
    for (int n = 1; n < 100; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        struct stat st {};
        // The check comes first because rename would silently replace a file already at that name.
        if (::lstat(aside.c_str(), &st) == 0) continue;  // an earlier copy: never replaced
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            why = errnoText("cannot rename it aside");
            return {};
        }
        syncParentDir(path);
        return aside;
    }
    why = "too many copies already kept aside";
    return {};
}

namespace {
void (*fileReplacedHook)() = nullptr;
}

void setFileReplacedHook(void (*hook)()) { fileReplacedHook = hook; }

bool replaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why) {
    const std::string tmp = path + ".tmp";
    // Exclusive and O_NOFOLLOW: never write through a link planted at the
    // temporary name, nor into a file someone else holds open there. A
    // leftover (a cut-off save, or a planted link) is unlinked and the
    // create tried once more.
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(tmp.c_str(), flags, 0666);
    // Retried once only; a folder or FIFO at the name is not removed, and the save fails.
    if (fd < 0 && errno == EEXIST && removeStaleTemporary(path)) fd = ::open(tmp.c_str(), flags, 0666);
    if (fd < 0) {
        why = errnoText("cannot create the temporary file");
        return false;
    }
    // Holds the first step that failed. Later steps run only while it is null, except close, which
    // runs either way so the descriptor is not leaked.
    const char* failed = nullptr;
    if (!writeAll(fd, bytes.data(), bytes.size()))
        failed = "cannot write the temporary file";
    else if (::fsync(fd) != 0)
        failed = "cannot flush the temporary file";
    // Taken before close, which could overwrite errno.
    if (failed) why = errnoText(failed);
    if (::close(fd) != 0 && !failed) {
        failed = "cannot close the temporary file";
        why = errnoText(failed);
    }
    // Comes after the flush: renaming first could leave the real name on data that never reached
    // the disk.
    if (!failed && ::rename(tmp.c_str(), path.c_str()) != 0) {
        failed = "cannot rename the temporary file over the old one";
        why = errnoText(failed);
    }
    if (failed) {
        ::unlink(tmp.c_str());
        return false;
    }
    syncParentDir(path);
    if (fileReplacedHook) fileReplacedHook();
    return true;
}

}  // namespace cumulo
