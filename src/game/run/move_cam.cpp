#include "game/run/move_cam.h"

#include "engine/engine.h"

namespace cumulo {

void MoveCam::onFrame() {
    const auto& in = eng::input();
    float step = eng::time().deltaTime * movingSpeed;
    eng::GameObject* o = gameObject();
    if (in.getKey(eng::Key::Up)) {
        eng::Vec3 p = o->position();
        o->setPosition({p.x, p.y - step, p.z});
    }
    if (in.getKey(eng::Key::Down)) {
        eng::Vec3 p = o->position();
        o->setPosition({p.x, p.y + step, p.z});
    }
}

}  // namespace cumulo
