#pragma once
// The replay features' own small text files in the data folder (the daily
// history, the ghost setting): read whole with a size limit (never through a
// link, never waiting on a FIFO), written atomically through the holder's
// writer (so a refused file is kept aside first), and never while a replay
// plays.
#include <optional>
#include <string>

namespace cumulo {

inline constexpr std::size_t kSmallFileMaxBytes = 4096;

// The file's text, or nothing when it is missing (`missing` set), odd, a link
// or too large.
std::optional<std::string> readSmallFile(const std::string& path, bool& missing);
// Writes `text` to the data folder's `file` ("/name"); false (logged) when it
// could not, or when there is no folder or the records are frozen.
bool writeSmallFile(const char* file, const std::string& text);

}  // namespace cumulo
