#pragma once
#include "engine/object.h"

namespace cumulo {

// On a character's look drawn by a child object: faces the way the parent's
// own (hidden) picture faces, which the steering turns.
class SpinWithParent : public eng::Cloneable<SpinWithParent, eng::Behaviour> {
public:
    void onActivated() override { Copiar(); }
    void onFrame() override { Copiar(); }

private:
    void Copiar();
};

}  // namespace cumulo
