/*
 * Moves its object vertically while a navigation action is held, by `movingSpeed` times the frame
 * time; with both held the two moves cancel out.
 */
#include "game/run/move_cam.h"

#include "engine/engine.h"

namespace cumulo {

void MoveCam::onFrame() {
    const auto& in = eng::input();
    float step = eng::time().deltaTime * movingSpeed;
    eng::GameObject* o = gameObject();
    if (in.held(eng::Action::NavUp)) {
        eng::Vec3 p = o->position();
        o->setPosition({p.x, p.y - step, p.z});
    }
    if (in.held(eng::Action::NavDown)) {
        eng::Vec3 p = o->position();
        o->setPosition({p.x, p.y + step, p.z});
    }
}

}  // namespace cumulo
