#pragma once
// The platform the engine sees: the real one, with every frame's input
// passing through the replay recorder (and replaced during a playback).
#include <string>

#include "engine/platform.h"

namespace cumulo {

class RecordingPlatform : public eng::Platform {
public:
    explicit RecordingPlatform(eng::Platform& real) : real_(real) {}
    void pollInput(eng::InputState& in) override;
    bool isAndroid() const override { return real_.isAndroid(); }
    std::string deviceLanguage() const override { return real_.deviceLanguage(); }
    void openUrl(const std::string& url) override;
    void quit() override { real_.quit(); }
    void keepScreenOn(bool on) override { real_.keepScreenOn(on); }
    std::string dataDir() const override { return real_.dataDir(); }
    void rumble(float strength, int milliseconds) override { real_.rumble(strength, milliseconds); }
    void swapPadButtons(bool on) override { real_.swapPadButtons(on); }

private:
    eng::Platform& real_;
};

}  // namespace cumulo
