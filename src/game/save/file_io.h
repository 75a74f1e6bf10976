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

// Reads a regular file of at most MaxSaveFileBytes. Missing: no file there.
ReadStatus readSaveFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why);

// Writes a temporary file beside `path`, flushes it to the disk and renames it
// over `path`, so a crash leaves the old file or the new one, never a torn
// one. On failure the temporary file is removed and `why` says what failed.
bool replaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why);

// Called after every file replaced, once it is in place; the browser build
// writes its storage out then. Null: nothing to do.
void setFileReplacedHook(void (*hook)());

// Removes `path`.tmp when it is a regular file: the remains of a save that
// was cut off before its rename. Links and anything else are left alone.
// True if a file was removed.
bool removeStaleTemporary(const std::string& path);

}  // namespace cumulo
