#pragma once
// The browser: the SDL window on the page's canvas for drawing and live input,
// and the headless platform's queue for the console (window.cumulo.command),
// so a script drives the browser build as it drives the headless one. What
// the game asks of the machine is both done and recorded, as headless records it.
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"

namespace plat {

class WebPlatform : public HeadlessPlatform {
public:
    // Where the page mounts its persistent storage (see pre.js).
    static constexpr const char* kDataDir = "/data";

    WebPlatform();

    SdlPlatform& window() { return window_; }

    // While true, input comes from the console's queue instead of the page.
    bool scripted = false;

    void pollInput(eng::InputState& in) override;
    std::string deviceLanguage() const override { return window_.deviceLanguage(); }
    // A new tab, http(s) only.
    void openUrl(const std::string& url) override;
    // The Wake Lock API where the browser has it.
    void keepScreenOn(bool on) override;
    // Recorded, and the page leaves: back past the game's history entry,
    // closes a window a script opened, or says the tab can be closed.
    void quit() override;
    std::string dataDir() const override { return kDataDir; }

private:
    SdlPlatform window_;
};

// Writes the data folder to the browser's storage (after every save).
void flushStorage();

}  // namespace plat
