/*
 * Follows a power from activation to its end and checks the camera bias, the immunity flag, the
 * "Final" trigger and the object's active state at each phase. A start sets the bias to -0.5 and
 * the flag; when the timer runs out the bias climbs in steps of 0.1, then "Final" fires and a 2.5
 * s wind-down ends with the object off. RegularCam and QuitarPoder cut this short with a faster
 * climb and no "Final". Checks sit just before and just after each change, so the waits depend on
 * these durations.
 */
#include <algorithm>

#include "game/game_state.h"
#include "powers_fixture.h"

using namespace cumulo;
using cumulo_test::PowersTest;

namespace {

// Counts over the list of fired triggers, so zero means "Final" has not fired and a second firing
// would show as 2.
int finalCount(const eng::Animator* a) {
    return static_cast<int>(std::count(a->triggersFired().begin(), a->triggersFired().end(), "Final"));
}

class PowerRunTest : public PowersTest {
protected:
    void SetUp() override {
        PowersTest::SetUp();
        step();
    }
    // Activates the power and plays the frame on which it starts.
    void start(Power& p) {
        p.obj->setActive(true);
        step();
    }
};

// 0.1f has no exact binary form, so ten additions stop just under 0.5. The step count and the
// resting value of 0.6 in the tests below follow from this.
TEST_F(PowerRunTest, SinglePrecisionStepsFromMinusHalfTakeElevenStepsToNearPointSix) {
    float b = -0.5f;
    for (int i = 0; i < 10; ++i) b += 0.1f;
    EXPECT_EQ(b, 0.4999999702f);
    EXPECT_LT(b, 0.5f);  // so the loop takes an eleventh step
    b += 0.1f;
    EXPECT_NEAR(b, 0.6f, 1e-6f);
}

TEST_F(PowerRunTest, ATimedPowerRunsLowersTheCameraInElevenStepsAndWindsDown) {
    Power p = makePower("Rocket", 5.0f);
    start(p);
    EXPECT_TRUE(game().partidaActual.poderActivo);
    EXPECT_FLOAT_EQ(game().partidaActual.velocidadPoder, 12.0f);
    EXPECT_FLOAT_EQ(game().partidaActual.getSpeedY(), 12.0f);
    EXPECT_EQ(cam->bias, -0.5f);
    EXPECT_TRUE(p.poderes->isEnCurso());

    run(4.9);
    EXPECT_EQ(cam->bias, -0.5f);
    // Finalizar at 5 s takes the first step at once, then one every 0.05 s.
    float expected = -0.5f;
    int steps = 0;
    // The limit of 20 ends the loop if the bias never climbs.
    for (; steps < 20 && cam->bias < 0.5f; ++steps) {
        run(steps == 0 ? 0.1 : 0.05);
        expected += 0.1f;
        // An exact comparison is possible because expected is built up by the same
        // single-precision additions.
        ASSERT_EQ(cam->bias, expected) << "step " << steps;
        EXPECT_EQ(finalCount(p.anim), 0);
        EXPECT_TRUE(game().partidaActual.poderActivo);
    }
    EXPECT_EQ(steps, 11);
    EXPECT_NEAR(cam->bias, 0.6f, 1e-6f);

    // The twelfth call finds the bias at 0.6: "Final", immunity over.
    run(0.05);
    EXPECT_EQ(finalCount(p.anim), 1);
    EXPECT_FALSE(game().partidaActual.poderActivo);
    EXPECT_NEAR(cam->bias, 0.6f, 1e-6f);  // no clamp back to 0.5
    EXPECT_TRUE(p.obj->activeSelf());
    EXPECT_TRUE(p.poderes->isEnCurso());

    // The wind-down lasts 2.5 s from "Final": 2.45 s falls just short of it, and 0.1 s more passes
    // it.
    run(2.45);
    EXPECT_TRUE(p.obj->activeSelf());
    run(0.1);
    EXPECT_FALSE(p.obj->activeSelf());
    EXPECT_FALSE(p.poderes->isEnCurso());
    EXPECT_FALSE(game().partidaActual.poderActivo);
}

TEST_F(PowerRunTest, ABubbleProtectsThroughItsWindDown) {
    Power p = makePower("Burbuja", 3.0f, true);
    start(p);
    // Lowering ends at about 3.55 s and the wind-down at about 6.05 s. The checks fall at 3.6, 5.9
    // and 6.2 s, so the flag is seen to last until the object goes off.
    run(3.0 + 0.6);  // timer and the eleven lowering steps
    EXPECT_EQ(finalCount(p.anim), 1);
    EXPECT_TRUE(game().partidaActual.poderActivo);
    run(2.3);
    EXPECT_TRUE(game().partidaActual.poderActivo);
    EXPECT_TRUE(p.obj->activeSelf());
    run(0.3);
    EXPECT_FALSE(game().partidaActual.poderActivo);
    EXPECT_FALSE(p.obj->activeSelf());
}

TEST_F(PowerRunTest, APowerWithoutATimerRunsUntilEndedEarly) {
    // A time of zero sets no timer, so after 30 s the power has not even begun to lower the
    // camera.
    Power p = makePower("Sin", 0.0f);
    start(p);
    run(30);
    EXPECT_TRUE(game().partidaActual.poderActivo);
    EXPECT_EQ(cam->bias, -0.5f);
    EXPECT_EQ(finalCount(p.anim), 0);
}

TEST_F(PowerRunTest, AnEarlyEndRaisesTheCameraFastAndEndsWithoutFinal) {
    Power p = makePower("Burbuja", 5.0f, true);
    start(p);
    run(1);
    p.poderes->RegularCam();
    EXPECT_NEAR(cam->bias, -0.4f, 1e-6f);  // the first step at once
    // The other ten steps fit into 0.2 s, where the timed end needs about 0.05 s for each.
    run(0.2);
    EXPECT_NEAR(cam->bias, 0.6f, 1e-6f);
    EXPECT_FALSE(p.obj->activeSelf());
    EXPECT_FALSE(p.poderes->isEnCurso());
    EXPECT_FALSE(game().partidaActual.poderActivo);
    EXPECT_EQ(finalCount(p.anim), 0);
}

TEST_F(PowerRunTest, QuitarPoderDoesWhatRegularCamDoes) {
    // The default timer is 5 s, so an end within 0.2 s can only come from the call.
    Power p = makePower("Rocket");
    start(p);
    p.poderes->QuitarPoder();
    run(0.2);
    EXPECT_FALSE(p.obj->activeSelf());
    EXPECT_FALSE(game().partidaActual.poderActivo);
    EXPECT_NEAR(cam->bias, 0.6f, 1e-6f);
}

TEST_F(PowerRunTest, AnEarlyEndDropsItsOwnPendingTimerSoALaterPowerKeepsItsImmunity) {
    Power bubble = makePower("Burbuja", 5.0f, true);
    // Eight seconds, so the rocket is still on its own timer when checked 5 s after its start, by
    // which time the bubble's 5 s have passed.
    Power rocket = makePower("Rocket", 8.0f);
    start(bubble);
    run(1);
    bubble.poderes->RegularCam();
    run(0.2);
    ASSERT_FALSE(game().partidaActual.poderActivo);
    start(rocket);
    // The bubble's own timer would have ended at 5 s and cleared the flag.
    run(5);
    EXPECT_TRUE(game().partidaActual.poderActivo);
    EXPECT_EQ(finalCount(bubble.anim), 0);
    EXPECT_FALSE(bubble.obj->activeSelf());
}

TEST_F(PowerRunTest, AStartedPowerIsNotStartedAgainUntilItIsOver) {
    Power p = makePower("Rocket", 2.0f);
    start(p);
    run(2.7);  // in the wind-down: immunity gone, object still active
    ASSERT_FALSE(game().partidaActual.poderActivo);
    ASSERT_TRUE(p.obj->activeSelf());
    p.obj->setActive(true);  // what a draw landing on it does
    step();
    EXPECT_FALSE(game().partidaActual.poderActivo);
    EXPECT_NEAR(cam->bias, 0.6f, 1e-6f);

    // Switched off and on again while running, it does not restart either.
    Power q = makePower("Otro", 10.0f);
    start(q);
    // A marker value: a restart would put the bias back to -0.5.
    cam->bias = 0.1f;
    q.obj->setActive(false);
    q.obj->setActive(true);
    step();
    EXPECT_EQ(cam->bias, 0.1f);

    // Once over, a new activation starts it again.
    run(2.5);
    // The wind-down of p ended about 5.05 s after its start, while q was running.
    ASSERT_FALSE(p.obj->activeSelf());
    start(p);
    EXPECT_EQ(cam->bias, -0.5f);
    EXPECT_TRUE(p.poderes->isEnCurso());
}

TEST_F(PowerRunTest, AMiniRocketObjectShowsWithThePower) {
    Power p = makePower("Rocket");
    eng::GameObject* extra = scene().create("Extra");
    extra->setActive(false);
    // Optional: the other tests here leave it unset and their powers run all the same.
    p.poderes->miniRocket = extra;
    start(p);
    EXPECT_TRUE(extra->activeSelf());
}

TEST_F(PowerRunTest, PausingStopsThePowersClock) {
    Power p = makePower("Rocket", 1.0f);
    start(p);
    engine.time().timeScale = 0;
    // Counts frames instead of calling run(), which waits for game time and would never return
    // while timeScale is 0. 600 frames are ten real seconds against a one-second power.
    for (int i = 0; i < 600; ++i) step();
    EXPECT_EQ(cam->bias, -0.5f);
    EXPECT_TRUE(game().partidaActual.poderActivo);
    engine.time().timeScale = 1;
    run(1.7);
    EXPECT_FALSE(game().partidaActual.poderActivo);
}

TEST_F(PowerRunTest, WithoutACameraThePowerStillEnds) {
    // The fixture's cam points into this object, so it must not be used after this.
    scene().find("FollowCam")->destroy();
    step();
    Power p = makePower("Rocket", 1.0f);
    start(p);
    EXPECT_TRUE(game().partidaActual.poderActivo);
    // With no camera there are no lowering steps to wait for, so "Final" comes as soon as the 1 s
    // timer ends.
    run(1.05);
    EXPECT_EQ(finalCount(p.anim), 1);
    EXPECT_FALSE(game().partidaActual.poderActivo);
    run(2.6);
    EXPECT_FALSE(p.obj->activeSelf());
}

TEST_F(PowerRunTest, DestroyingARunningPowerGivesTheCameraItsFramingBack) {
    Power p = makePower("Rocket");
    start(p);
    ASSERT_EQ(cam->bias, -0.5f);
    p.obj->destroy();
    step();
    // Exactly 0.5, not the 0.6 that the steps arrive at: the framing is put back in one go.
    EXPECT_EQ(cam->bias, 0.5f);
}

}  // namespace
