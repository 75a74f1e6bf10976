#pragma once
#include "engine/object.h"

namespace cumulo {

// A debugging mover: the arrow keys push its object vertically (the up arrow
// moves it down, the down arrow up).
class MoveCam : public eng::Cloneable<MoveCam, eng::Behaviour> {
public:
    void onFrame() override;
    float speed() const { return movingSpeed; }

private:
    float movingSpeed = 2.0f;
};

}  // namespace cumulo
