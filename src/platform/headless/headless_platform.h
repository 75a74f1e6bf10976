#pragma once
// The platform of headless runs: input comes from a script one frame at a
// time, and every call the game makes of the machine is recorded.
#include <deque>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace plat {

class HeadlessPlatform : public eng::Platform {
public:
    // What the pointer and keys do in one frame.
    struct FrameInput {
        bool pressed = false;   // primary button / first touch goes down
        bool released = false;  // ... goes up
        bool moved = false;
        eng::Vec2 position;  // screen pixels
        std::vector<eng::Key> keysDown;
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
    // Keys held from now on (until released).
    void holdKey(eng::Key k) { held_.push_back(k); }
    void releaseKey(eng::Key k);

    bool android = false;
    std::string language = "en";
    std::string dataDirectory = ".";
    std::vector<std::string> opened;
    bool quitRequested = false;
    bool screenKeptOn = false;

private:
    std::deque<FrameInput> pending_;
    std::vector<eng::Key> held_;
    bool pointerDown_ = false;
    eng::Vec2 pointer_;
};

}  // namespace plat
