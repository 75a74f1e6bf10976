#pragma once
#include "engine/object.h"

namespace cumulo {

// Keeps the mini rocket at the character's back: on the right while the
// character faces left, on the left otherwise.
class MiniRocket : public eng::Cloneable<MiniRocket, eng::Behaviour> {
public:
    static constexpr float kLado = 0.208f;

    void onFrame() override;
};

}  // namespace cumulo
