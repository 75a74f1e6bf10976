/*
 * Flips the stored pad swap on a tap, hands the new value to the platform, and shows the matching
 * letter on the switch.
 */
#include "game/menus/pad_settings.h"

#include "engine/engine.h"
#include "game/game_state.h"

namespace cumulo {

void PadSwapButton::onTapped() {
    PadSettings& s = game().padSettings;
    s.set(!s.swapped());
    eng::engine().platform().swapPadButtons(s.swapped());
    show();
}

void PadSwapButton::show() {
    if (eng::TextLabel* l = caption.get()) l->text = game().padSettings.swapped() ? "B" : "A";
}

void PadSwapShown::onActivated() {
    const bool pad = eng::input().device == eng::Device::Pad;
    // Until a pad opens the panel there is no button, and the return below ends the call.
    if (!button && pad && make) button = make();
    eng::GameObject* b = button.get();
    if (!b) return;
    b->setActive(pad);
    if (auto* s = b->get<PadSwapButton>()) s->show();
}

}  // namespace cumulo
