/*
 * Keeps a label's hint matched to the input device in use. Activation writes the text, then each
 * frame compares the device with shown_ and rewrites only on a change. The wording comes from the
 * loaded language record, through one of four keys.
 */
#include "game/i18n/device_prompt.h"

#include "engine/components.h"
#include "engine/engine.h"
#include "game/game_state.h"

namespace cumulo {

namespace {

// Touch and no input yet read alike: the game was made for fingers.
eng::Device group(eng::Device d) { return d == eng::Device::None ? eng::Device::Touch : d; }

}  // namespace

void DevicePrompt::onActivated() {
    shown_ = eng::Device::None;
    show();
}

void DevicePrompt::onFrame() {
    // Compares grouped values, so going from no input to a first touch rewrites nothing.
    if (group(eng::input().device) != shown_) show();
}

void DevicePrompt::show() {
    const eng::Device d = group(eng::input().device);
    // Recorded before the early return below, so a missing record or label is not retried every
    // frame, only on the next device change or activation.
    shown_ = d;
    const std::string& key = d == eng::Device::Mouse      ? mouse
                             : d == eng::Device::Keyboard ? keys
                             : d == eng::Device::Pad      ? pad
                                                          : touch;
    const Idioma* idioma = game().config.idioma.get();
    auto* label = gameObject()->get<eng::TextLabel>();
    if (!idioma || !label) return;  // no language file: the scene's text stays
    if (const std::string* text = idioma->find(key)) label->text = *text;
}

DevicePrompt* addDevicePrompt(eng::GameObject* labelObject, const std::string& touch, const std::string& mouse,
                              const std::string& keys, const std::string& pad) {
    if (!labelObject || !labelObject->get<eng::TextLabel>()) return nullptr;
    return labelObject->addWith<DevicePrompt>([&](DevicePrompt& p) {
        p.touch = touch;
        p.mouse = mouse;
        p.keys = keys;
        p.pad = pad;
    });
}

}  // namespace cumulo
