#pragma once
// One game session, started and stepped the same way by the window, the
// browser and the console (and the scene tests); and the one reset of every
// process-wide value.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/state.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/replay/recording_platform.h"
#include "game/replay/replay_state.h"

namespace plat {
class HeadlessPlatform;
class Mixer;
}  // namespace plat

namespace app {

class AudioOut;
class Console;

// Puts the engine's and the platform's process-wide values back to what a
// fresh process holds: the simulated advert network and the engine's advert
// service; the random seed; the debug log and its echo; the clock; the
// resource roots. The game's own state (cumulo::GameState: the run, the three
// saved records, the settings, the language, both advert holders, the replay
// state, a pending pause) is not here: it belongs to a session, and a new
// session has a new one.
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

// Starts the game in `engine` on the current GameState (a new one: the
// session's, or a test's), in this order: resetProcessState(); the resource root, seed, clock
// and log echo; the records' folder; the device language and the launch hook
// (the language texts); the advert network; the scene; then the scene's
// start-up (its created hooks: LoadData loads the saved records). So the
// records are in memory before a console or a test drives the first command.
// The engine's platform must be set before; the first frame is the caller's.
void startSession(eng::Engine& engine, const SessionSetup& setup);

// The player's window lost or regained focus (the window, the browser tab, the
// console's `focus`): recorded for the run's replay, then a live run pauses or
// the death card holds. A replay being watched goes on: it is not the
// player's run.
void windowFocusChanged(bool focused);

// `--now`: a local clock that starts at `now` and runs with the engine's real
// time, so a script's dates do not depend on when it runs. An empty `now`
// leaves `clock` empty (the system clock). False, with one line in `error`,
// for a value that is not a local time.
bool clockStartingAt(const std::string& now, eng::Engine& engine, std::function<std::int64_t()>& clock,
                     std::string& error);

// The game's sound device: the mixer with the game's clips and mix table.
// Closed; the host opens it when its first frame is out of the way.
std::unique_ptr<plat::Mixer> makeMixer();

// The game as one host runs it: the engine, what it reads its input through
// (the replay recorder in front of the host's platform), the fixed step and
// its catch-up, the hooks around every step, the state view and, where the
// host has a scripted input queue, the console with every command.
//
// What a host provides (the window, the browser and the console each do; a
// phone host fills the same list):
//  - a platform (eng::Platform) for input, language, data folder, web pages,
//    the screen-on wish and quit; constructed before the session, alive after;
//  - the screen size in engine().screenWidth/Height before start();
//  - a SessionSetup (assets, data folder, language, adverts, seed, clock,
//    log echo) for start();
//  - its events pumped into its platform, which the engine polls once a step;
//  - a clock: tick(realSeconds) with the real time since the last tick (the
//    first tick owes one step at once: pass stepSeconds() more), holdClock()
//    while nothing shows (minimised, hidden tab);
//  - drawing after the ticks that stepped (the engine's scene, read only);
//  - sound out as an after-step hook (the device mixer's sync, or AudioOut);
//  - focus changes passed to windowFocusChanged (pause a live run);
//  - quitting: stopWhen, so no step runs once the player has quit;
//  - optionally a scripted input queue (plat::HeadlessPlatform) for
//    openConsole, and host-only commands added to the console after it.
class Session {
public:
    // The step of every host: the console's, one sixtieth of a second.
    static constexpr double kStep = 1.0 / 60.0;
    // Steps one tick may take to catch up after a slow frame; a longer stall
    // is dropped, not replayed.
    static constexpr int kMaxCatchUp = 4;

    explicit Session(eng::Platform& host, double stepSeconds = kStep);
    // A started session puts the process back as it found it (the clock holds the engine).
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the game (startSession): the records are in memory after it.
    void start(const SessionSetup& setup);

    // Adds the fixed steps `realSeconds` of real time owes, at most
    // kMaxCatchUp of them; returns how many ran.
    int tick(double realSeconds);
    // Real time that passed with nothing on show is not owed.
    void holdClock() { owed_ = 0; }
    // Seconds until the next step is due (for a host with no vsync to pace it).
    double untilNextStep() const { return step_ - owed_; }
    // One fixed step: the hooks before it, the replay's own, the engine's step, the hooks after it.
    void step();

    double stepSeconds() const { return step_; }
    // A replay plays with the step it was recorded with, to the last bit.
    void setStep(double seconds);

    // Run in the order added, before every step (bots) and after it (sound
    // out). The replay's hook comes last before the step: it applies the
    // focus changes recorded between frames.
    void addBeforeStep(std::function<void()> f) { before_.push_back(std::move(f)); }
    void addAfterStep(std::function<void()> f) { after_.push_back(std::move(f)); }
    // True once the host is quitting: no further step runs. May be empty.
    std::function<bool()> stopWhen;

    // The console and the rest of the state view for a host whose input can
    // be scripted: `queue` is what the console's taps and drags go to (and
    // what the state's platform section shows), `out` where it prints.
    // `mix`, when given, is written after every step and shown in the state.
    Console& openConsole(plat::HeadlessPlatform& queue, std::ostream& out, AudioOut* mix = nullptr);
    Console* console() { return console_.get(); }

    eng::Engine& engine() { return engine_; }
    cumulo::RecordingPlatform& enginePlatform() { return recorder_; }
    StateView& state() { return view_; }

private:
    // Made first and gone last: the scene's behaviours use it until they are destroyed.
    cumulo::GameState game_;
    eng::Engine engine_;
    cumulo::RecordingPlatform recorder_;
    StateView view_;
    std::unique_ptr<Console> console_;
    std::vector<std::function<void()>> before_, after_;
    double step_;
    double owed_ = 0;  // real seconds not yet stepped
    bool started_ = false;
};

}  // namespace app
