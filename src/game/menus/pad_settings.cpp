#include "game/menus/pad_settings.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/replay/small_file.h"
#include "game/save/save_load.h"

namespace cumulo {

bool PadSettings::swapped() {
    if (!swapped_) {
        swapped_ = false;
        if (!game().saveLoad.dataDir().empty()) {
            bool missing = false;
            auto text = readSmallFile(game().saveLoad.pathOf(kFile), missing);
            if (text && (*text == "0\n" || *text == "1\n"))
                swapped_ = *text == "1\n";
            else if (!missing) {
                game().saveLoad.refused(game().saveLoad.pathOf(kFile));
                eng::debugLog(std::string("save: ") + (kFile + 1) +
                              " not loaded: not '0' or '1'; kept aside before the next save");
            }
        }
    }
    return *swapped_;
}

void PadSettings::set(bool on) {
    swapped_ = on;
    writeSmallFile(kFile, on ? "1\n" : "0\n");
}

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
    if (!button && pad && make) button = make();
    eng::GameObject* b = button.get();
    if (!b) return;
    b->setActive(pad);
    if (auto* s = b->get<PadSwapButton>()) s->show();
}

}  // namespace cumulo
