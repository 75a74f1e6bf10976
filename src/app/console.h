#pragma once
// The automation console: one command a line, driving a headless game.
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

// A script error: exit code 2 for a bad script, 1 for a failed expectation.
struct ScriptError {
    int code;
    std::string message;
};

class Console {
public:
    using Args = std::vector<std::string>;
    using Handler = std::function<void(const Args&)>;

    Console(eng::Engine& e, plat::HeadlessPlatform& p, StateView& state, std::ostream& out, double frameSeconds);

    // Adds or replaces a command.
    void add(const std::string& name, Handler h) { commands_[name] = std::move(h); }
    // Runs a script; returns the process exit code.
    int run(std::istream& in, bool interactive);
    // Runs one line (for tests); throws ScriptError.
    void runLine(const std::string& line);
    bool quitRequested() const { return quit_; }

    // Advances n frames.
    void frames(long n);
    // Input for the next frames, as the drag and tap commands make it.
    void queueDrag(bool right);
    // Queues a press and release on the active, uncovered control NAME;
    // otherwise returns why not.
    std::string queueTap(const std::string& name);
    // A press on one frame and its release on the next, at a screen point.
    void queueClick(eng::Vec2 screenPx);
    // Called every frame before the engine steps (the bot, the ads overlay...).
    std::vector<std::function<void()>> beforeFrame;
    // Called every frame after the engine steps (the audio out).
    std::vector<std::function<void()>> afterFrame;

    static Args tokenize(const std::string& line);
    static double number(const std::string& s);  // throws ScriptError(2)
    eng::Engine& engine() { return engine_; }
    plat::HeadlessPlatform& platform() { return platform_; }
    StateView& state() { return state_; }
    std::ostream& out() { return out_; }

private:
    void addBuiltins();
    eng::Engine& engine_;
    plat::HeadlessPlatform& platform_;
    StateView& state_;
    std::ostream& out_;
    double dt_;
    std::map<std::string, Handler> commands_;
    bool quit_ = false;
    bool interactive_ = false;
};

}  // namespace app
