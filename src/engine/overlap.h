#pragma once
// The trigger overlap test on world bounds, shared by Collider::overlaps and
// the broadphase (which already holds the bounds of every collider).
#include <algorithm>

namespace eng::detail {

struct Bounds {
    float minX, minY, maxX, maxY;
};

// A circle's bounds are its centre +- radius on both axes.
inline bool boundsOverlap(bool circleA, const Bounds& a, bool circleB, const Bounds& b) {
    if (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY) return false;
    if (!circleA && !circleB) return true;
    auto circle = [](const Bounds& c, float& cx, float& cy, float& r) {
        cx = (c.minX + c.maxX) * 0.5f;
        cy = (c.minY + c.maxY) * 0.5f;
        r = (c.maxX - c.minX) * 0.5f;
    };
    if (circleA && circleB) {
        float ax, ay, ar, bx, by, br;
        circle(a, ax, ay, ar);
        circle(b, bx, by, br);
        float dx = ax - bx, dy = ay - by;
        return dx * dx + dy * dy <= (ar + br) * (ar + br);
    }
    // circle against box: nearest point of the box to the centre
    const Bounds& c = circleA ? a : b;
    const Bounds& box = circleA ? b : a;
    float cx, cy, r;
    circle(c, cx, cy, r);
    float nx = std::clamp(cx, box.minX, box.maxX), ny = std::clamp(cy, box.minY, box.maxY);
    float dx = cx - nx, dy = cy - ny;
    return dx * dx + dy * dy <= r * r;
}

}  // namespace eng::detail
