#pragma once
// A human-like autopilot for the console (`bot human [SEED]`): it sees only
// what is on the screen, acts on what it saw 300 ms ago, steps one column per
// drag with a pause between drags, misjudges positions a little (seeded),
// fires a banked power (late, like the rest) when a hit is coming that its
// steering cannot avoid, and never spends a heart. `scripts/difficulty`
// measures the game with it, with and without powers.
#include <cstdint>
#include <deque>
#include <random>
#include <unordered_map>
#include <vector>

#include "app/autopilot.h"
#include "engine/math.h"

namespace eng {
class GameObject;
}

namespace app {

class Console;

class HumanBot {
public:
    static constexpr double kReaction = 0.3;    // seconds from seeing to acting
    static constexpr double kDragPause = 0.2;   // a finger needs this long between two drags
    static constexpr float kAimErrorX = 0.15f;  // world units, standard deviation
    static constexpr float kAimErrorY = 0.3f;

    explicit HumanBot(std::uint64_t seed, bool powers = true) : rng_(seed), powers_(powers) {}
    void step(Console& c);

private:
    struct Sight {
        double time;
        float myY;
        std::vector<HazardBox> hazards;
    };
    Sight look(Console& c, double now);
    eng::Vec2 errorFor(const eng::GameObject* o);

    std::mt19937_64 rng_;
    bool powers_;
    std::deque<Sight> seen_;
    std::unordered_map<const eng::GameObject*, eng::Vec2> errors_;
    std::unordered_map<const eng::GameObject*, float> lastY_;  // where each hazard was last frame
    double lastDrag_ = -1e9;
    double lastFire_ = -1e9;
};

}  // namespace app
