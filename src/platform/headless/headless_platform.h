#pragma once
// The platform of headless runs: input comes from a script one frame at a
// time, and every call the game makes of the machine is recorded.
#include <deque>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "platform/bindings.h"

namespace plat {

class HeadlessPlatform : public eng::Platform {
public:
    // What the pointer and keys do in one frame.
    struct FrameInput {
        bool pressed = false;   // primary button / first touch goes down
        bool released = false;  // ... goes up
        bool moved = false;
        eng::Vec2 position;  // screen pixels
        // Key and pad events of this frame, read through the binding tables
        // as the window reads them (the console's `key` and `pad`).
        std::vector<SDL_Event> events;
        // Actions pressed this frame as they are, as a keyboard's (tests).
        eng::ActionSet actions;
        // Touches after the pointer's own, or the only ones while it is up
        // (tests of a second finger, or of a finger with no mouse).
        std::vector<eng::Touch> moreTouches;
        // The pointer is a bare mouse this frame: no touch mirrors it.
        bool mouseOnly = false;
    };

    void pollInput(eng::InputState& in) override;
    bool isAndroid() const override { return android; }
    std::string deviceLanguage() const override { return language; }
    void openUrl(const std::string& url) override { opened.push_back(url); }
    void quit() override { quitRequested = true; }
    void keepScreenOn(bool on) override { screenKeptOn = on; }
    std::string dataDir() const override { return dataDirectory; }

    void queue(FrameInput f) { pending_.push_back(std::move(f)); }
    bool hasPending() const { return !pending_.empty(); }
    // Actions held from now on (until released), as a keyboard's.
    void holdKey(eng::Action a) { held_.insert(a); }
    void releaseKey(eng::Action a) { held_.erase(a); }
    // A key or pad event that takes effect now, between frames (the end of a
    // `key ... hold`): what it lets go is no longer held at the next frame.
    void applyNow(const SDL_Event& ev);
    void rumble(float strength, int milliseconds) override;
    void swapPadButtons(bool on) override { binder_.swapped = on; }

    bool android = false;
    std::string language = "en";
    std::string dataDirectory = ".";
    std::vector<std::string> opened;
    bool quitRequested = false;
    bool screenKeptOn = false;
    int rumbles = 0;  // crashes felt on a pad

private:
    std::deque<FrameInput> pending_;
    eng::ActionSet held_;
    ActionBinder binder_;
    bool pointerDown_ = false;
    eng::Vec2 pointer_;
};

}  // namespace plat
