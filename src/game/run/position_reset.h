#pragma once
#include "engine/object.h"

namespace cumulo {

// Puts its object back where the scene placed it each time it is shown: the
// main menu flies away when a run starts and must come back in place.
class PositionReset : public eng::Cloneable<PositionReset, eng::Behaviour> {
public:
    void onCreated() override { inicial = gameObject()->localPosition(); }
    void onActivated() override { gameObject()->setLocalPosition(inicial); }

private:
    eng::Vec3 inicial;
};

}  // namespace cumulo
