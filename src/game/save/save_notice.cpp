/*
 * Claims the holder's one-time failure flag to build the notice, then counts its time down in
 * unscaled seconds and deactivates it at zero.
 */
#include "game/save/save_notice.h"

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/save/save_load.h"

namespace cumulo {

void SaveFailedNotice::onFrame() {
    if (game().saveLoad.takeFailureNotice() && build) {
        shown_ = eng::ObjRef(build());
        left_ = seconds;
        return;
    }
    eng::GameObject* n = shown_.get();
    if (!n || !n->activeSelf()) return;
    left_ -= eng::time().unscaledDeltaTime;
    if (left_ <= 0) n->setActive(false);
}

}  // namespace cumulo
