#pragma once
#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// On a character: makes the follow camera follow it.
class CamPersonajes : public eng::Cloneable<CamPersonajes, eng::Behaviour> {
public:
    eng::CompRef<eng::FollowCamera> cam;

    void onCreated() override;
    void onStart() override;
};

}  // namespace cumulo
