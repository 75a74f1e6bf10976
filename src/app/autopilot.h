#pragma once
// What the two console autopilots (`bot on`, `bot human`) share: the box a
// hazard occupies, the character's columns, and the choice of a column.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/components.h"
#include "engine/object.h"
#include "game/run/control.h"

namespace app {

struct HazardBox {
    float minX, minY, maxX, maxY;
};

// A hazard's enabled collider's bounds, or a small square around it when it
// has none.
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

inline constexpr float kColumnX[3] = {cumulo::Control::kLeftX, cumulo::Control::kCenterX,
                                      cumulo::Control::kRightX};
inline constexpr float kLaneHalf = 0.75f;  // a hazard this close to a column's line blocks it
inline constexpr float kBehind = 0.4f;     // hazards just below still count (they may be on us)

inline int columnOf(const cumulo::Control& c) {
    if (c.left) return 0;
    if (c.rigth) return 2;
    return 1;
}

// Distance above `myY` to the nearest box in each column, within `reach`;
// infinity where the column is clear.
template <class Boxes>
void nearestPerColumn(const Boxes& boxes, float myY, float reach, float (&out)[3]) {
    for (float& d : out) d = std::numeric_limits<float>::infinity();
    for (const HazardBox& b : boxes) {
        if (b.maxY < myY - kBehind || b.minY > myY + reach) continue;
        float dist = std::max(0.0f, b.minY - myY);
        for (int i = 0; i < 3; ++i)
            if (b.maxX > kColumnX[i] - kLaneHalf && b.minX < kColumnX[i] + kLaneHalf)
                out[i] = std::min(out[i], dist);
    }
}

// The column to step toward: `here` while it is clear, else the clearest, the
// nearer one on a tie. One step a drag, so a far side column is reached
// through the middle.
inline int clearestColumn(const float (&ahead)[3], int here) {
    if (std::isinf(ahead[here])) return here;
    int best = here;
    for (int n = 0; n < 3; ++n)
        if (ahead[n] > ahead[best] || (ahead[n] == ahead[best] && std::abs(n - here) < std::abs(best - here)))
            best = n;
    return best;
}

}  // namespace app
