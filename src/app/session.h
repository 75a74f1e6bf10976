#pragma once
// One game session, started the same way by the window build, the headless
// build and the scene tests; and the one reset of every process-wide value.
#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class Engine;
}

namespace app {

// Puts every process-wide value back to what a fresh process holds. The list,
// once: run state; the three saved records, their folder and the replay
// freeze; the run seed and spawn streams, the replay recorder and player (and
// its menu hook), the daily history and the ghost setting; the settings
// holder; the language record and the device language; both advert holders,
// the simulated advert network and the engine's advert service; the random
// seed; the debug log and its echo; the clock; the resource roots. (The
// replay step and game version are settings of a session, not reset.)
void resetProcessState();

// What the caller decides for a session; everything else is the game's own.
struct SessionSetup {
    std::string assets;                               // the assets folder (sprites, language files)
    std::string dataDir;                              // the saved records' folder; must exist
    std::string language = "en";                      // device language, any locale spelling ("es-MX")
    std::string ads = "fill";                         // the simulated advert network: fill, empty or fail
    std::uint64_t seed = 0;                           // the process's random seed
    std::function<std::int64_t()> clock;              // local now in Unix ticks; empty: the system clock
    std::function<void(const std::string&)> logEcho;  // also prints each debug log line; may be empty
};

// Starts the game in `engine`, in this order: resetProcessState(); the resource
// root, seed, clock and log echo; the records' folder; the device language and
// the launch hook (the language texts); the advert network; the scene; then the
// scene's start-up (its created hooks: LoadData loads the saved records). So
// the records are in memory before a console or a test drives the first
// command. The engine's platform must be set before; the first frame is the caller's.
void startSession(eng::Engine& engine, const SessionSetup& setup);

// The player's window lost or regained focus (the window, the browser tab, the
// console's `focus`): recorded for the run's replay, then a live run pauses or
// the death card holds. A replay being watched goes on: it is not the
// player's run.
void windowFocusChanged(bool focused);

}  // namespace app
