#pragma once
#include <SDL_events.h>
// The automation console: one command a line, driving a session whose input
// can be scripted (the headless game, the browser page).
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/state.h"
#include "engine/math.h"

namespace eng {
class Engine;
}
namespace plat {
class HeadlessPlatform;
}

namespace app {

class Session;

// A script error: exit code 2 for a bad script, 1 for a failed expectation.
struct ScriptError {
    int code;
    std::string message;
};

class Console {
public:
    using Args = std::vector<std::string>;
    using Handler = std::function<void(const Args&)>;

    // `p` takes the queued input; the session steps and shows the game.
    Console(Session& s, plat::HeadlessPlatform& p, std::ostream& out);

    // Adds or replaces a command.
    void add(const std::string& name, Handler h) { commands_[name] = std::move(h); }
    // Runs a script; returns the process exit code.
    int run(std::istream& in, bool interactive);
    // Runs one line (for tests); throws ScriptError.
    void runLine(const std::string& line);
    bool quitRequested() const { return quit_; }

    // Advances n frames: n ticks of the session's fixed step.
    void frames(long n);
    // Input for the next frames, as the drag and tap commands make it.
    void queueDrag(bool right);
    // Queues a press and release on the active, uncovered control NAME;
    // otherwise returns why not.
    std::string queueTap(const std::string& name);
    // A press on one frame and its release on the next, at a screen point.
    void queueClick(eng::Vec2 screenPx);
    // Key or pad events on the next frame, let go after it (or after `hold
    // SECONDS`, the arguments from `holdAt` on): the `key` and `pad` commands.
    void press(const std::vector<SDL_Event>& down, const std::vector<SDL_Event>& up, const Args& a,
               std::size_t holdAt, const char* holdUsage);
    // Two quick taps on the play field (fires a banked power), four frames.
    void queueDoubleTap();

    static Args tokenize(const std::string& line);
    static double number(const std::string& s);  // throws ScriptError(2)
    Session& session() { return session_; }
    eng::Engine& engine() { return engine_; }
    plat::HeadlessPlatform& platform() { return platform_; }
    StateView& state() { return state_; }
    std::ostream& out() { return out_; }

private:
    void addBuiltins();
    // The keys' view: the device last used, the focus, the open panels.
    json inputJson();
    double dt() const;
    Session& session_;
    eng::Engine& engine_;
    plat::HeadlessPlatform& platform_;
    StateView& state_;
    std::ostream& out_;
    std::map<std::string, Handler> commands_;
    bool quit_ = false;
    bool interactive_ = false;
};

}  // namespace app
