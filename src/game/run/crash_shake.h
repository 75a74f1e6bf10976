#pragma once
// The crash felt: the view shakes sideways for a moment when the character
// is hit (not under the reduced-motion switch). On the main camera's object,
// which it moves back to where it was.
#include "engine/object.h"

namespace cumulo {

class CrashShake : public eng::Cloneable<CrashShake, eng::Behaviour> {
public:
    float amplitude = 0.14f;  // world units at the start, fading to nothing
    float seconds = 0.35f;    // real seconds
    float frequency = 26.0f;  // swings a second

    void onStart() override;
    void onFrame() override;
    bool shaking() const { return shaking_; }

private:
    float restX_ = 0;
    bool wasDown_ = false;
    bool shaking_ = false;
    double since_ = 0;
};

}  // namespace cumulo
