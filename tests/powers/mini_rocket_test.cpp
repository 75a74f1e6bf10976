/*
 * Checks how a MiniRocket moves its local x to the side behind its parent, +0.208 when the run
 * faces left and -0.208 otherwise. One parameterised test places it, sets the facing, plays one
 * frame of a chosen length and compares the position.
 */
#include "game/powers/mini_rocket.h"
#include "game/game_state.h"
#include "powers_fixture.h"

using namespace cumulo;
using cumulo_test::PowersTest;

namespace {

struct SideCase {
    const char* name;
    bool left;
    double dt;
    float startX;
    float expectedX;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class MiniRocketSide : public PowersTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(MiniRocketSide, EasesTowardsTheCharactersBack) {
    const SideCase& c = GetParam();
    eng::GameObject* player = scene().create("Player");
    player->setPosition({1.9f, 30, 0});
    eng::GameObject* o = scene().create("MiniRocket", player);
    o->setLocalPosition({c.startX, 0.3f, 0.7f});
    o->add<MiniRocket>();
    engine.step(1.0 / 60);  // starts; the first frame already moves it
    game().partidaActual.left = c.left;
    // The starting frame has already moved x, so the start is set again before the measured frame.
    o->setLocalPosition({c.startX, 0.3f, 0.7f});
    engine.step(c.dt);
    EXPECT_NEAR(o->localPosition().x, c.expectedX, 1e-5f);
    EXPECT_FLOAT_EQ(o->localPosition().y, 0.3f);
    // Exactly zero even in the zero-length frame, so z is set outright and not eased.
    EXPECT_EQ(o->localPosition().z, 0.0f);
}

// The expected values fit a share of 100 * dt capped at 1: 1/200 s goes half way, from 0 to 0.104,
// and 1/100 s or longer lands without overshoot.
INSTANTIATE_TEST_SUITE_P(Sides, MiniRocketSide,
                         ::testing::Values(SideCase{"facing_left_snaps_right", true, 1.0 / 60, -0.208f, 0.208f},
                                           SideCase{"facing_right_snaps_left", false, 1.0 / 30, 0.208f, -0.208f},
                                           SideCase{"at_200_fps_half_way", true, 1.0 / 200, 0.0f, 0.104f},
                                           SideCase{"exactly_100_fps_snaps", false, 1.0 / 100, 0.5f, -0.208f},
                                           SideCase{"zero_frame_time_stays", true, 0.0, -0.1f, -0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
