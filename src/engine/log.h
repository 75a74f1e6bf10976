#pragma once
// The engine's debug log: game code writes one line at a time; the console
// reads the lines back (state JSON "log"), and the platform may echo them.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Log {
public:
    static void write(const std::string& line);
    // Lines written since the last drain, oldest first.
    static std::vector<std::string> drain();
    // The lines written since start (or the last clear), for tests; a very
    // long session keeps only the newest few thousand.
    static const std::vector<std::string>& all();
    static void clear();
    // Where lines also go (stderr in the window build); empty for none.
    static void setEcho(std::function<void(const std::string&)> echo);
};

inline void debugLog(const std::string& line) { Log::write(line); }

}  // namespace eng
