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
    float fall = 0;  // its own speed downward, world units a second (negative: it climbs)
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
inline constexpr float kBodyHalf = 0.45f;  // the character's half height, about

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

// Seconds until the first box in column `col` reaches the character, which
// climbs at `climb`; infinity when none is coming. A box already on it is 0.
template <class Boxes>
float secondsToHit(const Boxes& boxes, float myY, float climb, int col) {
    float best = std::numeric_limits<float>::infinity();
    for (const HazardBox& b : boxes) {
        if (b.maxY < myY - kBehind) continue;
        if (b.maxX <= kColumnX[col] - kLaneHalf || b.minX >= kColumnX[col] + kLaneHalf) continue;
        const float dist = std::max(0.0f, b.minY - myY - kBodyHalf);
        const float closing = climb + b.fall;
        if (dist <= 0) return 0;
        if (closing > 0) best = std::min(best, dist / closing);
    }
    return best;
}

// The column one drag from `here` toward `to` puts the character in.
inline int stepToward(int here, int to) { return to == here ? here : here + (to > here ? 1 : -1); }

// A banked power is fired (a double tap) when the column steering puts the
// character in next is hit within this long anyway: steering cannot get out
// of it, as a player who keeps powers for such moments would.
inline constexpr float kFireWithin = 0.22f;  // seconds: the two taps take 4 frames
inline constexpr double kFireAgain = 1.0;    // seconds before trying again (the power starts)

}  // namespace app
