#pragma once
// Keeps its object at a fixed height relative to the character, so anchors
// and clean-up triggers hung below it travel with the climb.
#include "engine/object.h"

namespace cumulo {

class FollowPlayer : public eng::Cloneable<FollowPlayer, eng::Behaviour> {
public:
    eng::ObjRef objetivo;
    float desfaseY = 0;
    void onStart() override;
    void onFrame() override;

private:
    void Seguir();
};

}  // namespace cumulo
