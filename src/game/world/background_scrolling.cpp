#include "game/world/background_scrolling.h"

#include <cmath>

#include "engine/engine.h"

namespace cumulo {

void ScrollingObject::onStart() {
    mainCamera = eng::CompRef<eng::Camera>(eng::engine().mainCamera());
    // The carrier shows a sprite of one tile's size.
    if (auto* s = gameObject()->get<eng::Sprite>()) length = s->boundsSize().y;
}

void ScrollingObject::onFrame() {
    eng::Camera* cam = mainCamera.get();
    if (!cam || !f2 || length <= 0) return;
    // Both heights cut toward zero, so the edges are crossed at whole units.
    float c = std::trunc(cam->center().y);
    float m = std::trunc(f2->position().y);
    if (m + length / 2 <= c)
        SpawnBackground();
    else if (m - length / 2 >= c)
        SpawnBackground2();
}

void ScrollingObject::SpawnBackground() {
    if (!f1) return;
    eng::Vec3 p = f1->position();
    f1->setPosition({p.x, p.y + 3 * length, p.z});
    temp = f1;
    f1 = f2;
    f2 = f3;
    f3 = temp;
}

void ScrollingObject::SpawnBackground2() {
    if (!f3) return;
    eng::Vec3 p = f3->position();
    f3->setPosition({p.x, p.y - 3 * length, p.z});
    temp = f3;
    f3 = f2;
    f2 = f1;
    f1 = temp;
}

}  // namespace cumulo
