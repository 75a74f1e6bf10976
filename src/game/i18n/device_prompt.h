#pragma once
// A hint that names what the player holds: the keys or the pad's buttons
// once a key or a pad was used, the mouse's drag and double click after a
// click, the finger's slide and double tap on a touch screen (and before any
// input at all). Each is a language key; the label shows the current
// language's text for it.
#include <string>

#include "engine/input.h"
#include "engine/object.h"

namespace cumulo {

class DevicePrompt : public eng::Cloneable<DevicePrompt, eng::Behaviour> {
public:
    std::string touch;  // also the text the label starts with
    std::string mouse;
    std::string keys;
    std::string pad;

    void onActivated() override;
    void onFrame() override;

private:
    void show();
    eng::Device shown_ = eng::Device::None;
};

// Adds a prompt to the label on `labelObject` (nothing if it has none).
DevicePrompt* addDevicePrompt(eng::GameObject* labelObject, const std::string& touch, const std::string& mouse,
                              const std::string& keys, const std::string& pad);

}  // namespace cumulo
