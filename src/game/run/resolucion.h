#pragma once
#include "engine/object.h"

namespace cumulo {

// On the follow camera: widens the view on screens narrower than the aspect
// ratio the lens size was chosen for, so the three columns stay visible.
class Resolucion : public eng::Cloneable<Resolucion, eng::Behaviour> {
public:
    float targetAspect = 9.0f / 16.0f;

    void onStart() override;
};

}  // namespace cumulo
