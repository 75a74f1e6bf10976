#pragma once
// The player is told when progress could not be saved: the first failed save
// of a session (a full disk, a read-only folder) shows a short notice. The
// game goes on, and every later save point tries again.
#include <functional>

#include "engine/object.h"

namespace cumulo {

class SaveFailedNotice : public eng::Cloneable<SaveFailedNotice, eng::Behaviour> {
public:
    // Makes the notice (built only when first needed, so a session whose
    // saves all work has no trace of it) and returns its root.
    std::function<eng::GameObject*()> build;
    // Real seconds the notice stays: a paused game still counts them.
    float seconds = 4;

    void onFrame() override;

private:
    eng::ObjRef shown_;
    float left_ = 0;
};

}  // namespace cumulo
