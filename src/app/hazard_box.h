#pragma once
// What the autopilots take a hazard to occupy: its enabled collider's bounds,
// or a small square around it when it has none.
#include "engine/components.h"
#include "engine/object.h"

namespace app {

struct HazardBox {
    float minX, minY, maxX, maxY;
};

inline HazardBox hazardBox(eng::GameObject& h) {
    HazardBox b{};
    if (auto* col = h.get<eng::Collider>(); col && col->enabled) {
        col->bounds(b.minX, b.minY, b.maxX, b.maxY);
    } else {
        eng::Vec3 q = h.position();
        b = {q.x - 0.4f, q.y - 0.4f, q.x + 0.4f, q.y + 0.4f};
    }
    return b;
}

}  // namespace app
