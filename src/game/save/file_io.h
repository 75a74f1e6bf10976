#pragma once
// Whole-file reads and atomic replacement for the save files.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cumulo {

enum class ReadStatus { Ok, Missing, Failed };

// Largest file the reader accepts; the records take about 200 bytes.
inline constexpr std::size_t MaxSaveFileBytes = 4096;

// Reads a regular file of at most `maxBytes`. Missing: no file there. A link
// at the path is refused (Failed), not followed: the game's files are never
// links, so one is someone else's doing.
ReadStatus readSaveFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why,
                        std::size_t maxBytes = MaxSaveFileBytes);

// Writes a temporary file beside `path`, flushes it to the disk and renames it
// over `path`, so a crash leaves the old file or the new one, never a torn
// one. The temporary file is created exclusively and never through a link
// (a leftover file or link at its name is unlinked first, never followed).
// On failure the temporary file is removed and `why` says what failed.
bool replaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why);

// True when anything at all is at `path`, a dangling link included.
bool entryExists(const std::string& path);

// True when something other than a regular file (a link, a folder, a FIFO)
// sits at `path`. Not following links.
bool isOddEntry(const std::string& path);

// Renames `path` to `path`.unreadable-YYYYMMDD-HHMMSS (`stamp` is that date
// part), adding -2, -3... when the name is taken, so an earlier copy is never
// replaced. One rename: a crash leaves the file under one of its two names.
// The new name; empty with `why`, or empty with no `why` when nothing is there.
std::string moveAside(const std::string& path, const std::string& stamp, std::string& why);

// Called after every file replaced, once it is in place; the browser build
// writes its storage out then. Null: nothing to do.
void setFileReplacedHook(void (*hook)());

// Removes `path`.tmp when it is a regular file or a link (the link itself,
// never what it points to): the remains of a save cut off before its rename,
// or something planted at the name. Folders and the rest are left alone.
// True if something was removed.
bool removeStaleTemporary(const std::string& path);

}  // namespace cumulo
