#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace cumulo {

// A power's picture fades (and may grow) when the power winds down; this puts
// its look back each time the power object shows again.
class PowerView : public eng::Cloneable<PowerView, eng::Behaviour> {
public:
    void onCreated() override;
    void onActivated() override;

private:
    float alfa_ = 1.0f;
    eng::Vec2 escala_{1, 1};
};

}  // namespace cumulo
