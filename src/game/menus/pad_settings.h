#pragma once
// The pad's confirm and back buttons traded: for a player whose pad (or
// habit) puts confirm on the east button. A small file of its own in the
// data folder, like the ghost switch:
//
// "pad.setting": "1\n" (traded) or "0\n". Any other content is ignored
// (logged, kept aside) and rewritten at the next change.
#include <functional>

#include "engine/components.h"
#include "engine/object.h"
#include "game/replay/ghost_settings.h"

namespace cumulo {

class PadSettings {
public:
    static constexpr const char* kFile = "/pad.setting";
    // Read from the data folder when first asked for; off by default.
    bool swapped() { return file_.enabled(); }
    void set(bool on) { file_.set(on); }

private:
    GhostSettings file_{kFile, false};  // a switch file like the ghost's
};

// The switch in the settings: shows which button confirms ("A" or "B") and
// trades them when pressed. Shown only when the settings were opened with a
// pad: no one else needs it.
class PadSwapButton : public eng::Cloneable<PadSwapButton, eng::Behaviour> {
public:
    eng::CompRef<eng::TextLabel> caption;
    void onTapped() override;
    void show();
};

// On the settings panel: each time it opens, the pad's switch shows if a pad
// opened it (made by `make` the first time).
class PadSwapShown : public eng::Cloneable<PadSwapShown, eng::Behaviour> {
public:
    std::function<eng::GameObject*()> make;
    eng::ObjRef button;
    void onActivated() override;
};

}  // namespace cumulo
