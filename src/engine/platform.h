#pragma once
// What the engine and the game ask of the machine they run on. The window
// build and the headless build each implement it.
#include <string>

#include "engine/input.h"

namespace eng {

class Platform {
public:
    virtual ~Platform() = default;
    // Writes this frame's input (called at the start of every frame).
    virtual void pollInput(InputState& in) { in.clearEdges(); }
    virtual bool isAndroid() const { return false; }
    virtual std::string deviceLanguage() const { return "en"; }
    virtual void openUrl(const std::string& url) { (void)url; }
    virtual void quit() {}
    virtual void keepScreenOn(bool on) { (void)on; }
    virtual std::string dataDir() const { return "."; }
    // The player's setting that trades the pad's confirm and back buttons.
    virtual void swapPadButtons(bool on) { (void)on; }
    // A short shake of the pad last used, where it has a motor (0..1 strength).
    virtual void rumble(float strength, int milliseconds) {
        (void)strength;
        (void)milliseconds;
    }
};

}  // namespace eng
