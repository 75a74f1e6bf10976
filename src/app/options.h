#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string script;  // "-" for standard input
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;       // empty: the platform's own (headless: a fresh temp dir)
    std::string lang;          // empty: the device's (headless: "en")
    bool android = false;      // --platform android
    std::string ads = "fill";  // fill | empty | fail
    std::string now;           // YYYY-MM-DDTHH:MM:SS, headless local clock start
    int fps = 60;
    std::string audioOut;  // headless: write the game's mix to this 16-bit WAV
    bool fullscreen = false;
    std::string dumpSave;
    std::string replay;  // a replay file to play (window or headless)
};

// Parses argv. On a bad flag returns nullopt and sets `error` to one line.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
std::string usage();

}  // namespace app
