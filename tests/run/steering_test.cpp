// Steering: a sideways drag steps between the three columns, the character
// eases to its column and climbs once flight has started.
#include <gtest/gtest.h>

#include <vector>

#include "app/session.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/control.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"
#include "platform/headless/headless_platform.h"
#include "support/input_script.h"

namespace {

using cumulo::game;

class SteeringTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 100.0;
    static constexpr float kX = 270;  // where presses start, screen px
    static constexpr float kY = 480;

    SteeringTest() { engine.setPlatform(&platform); }

    void SetUp() override {
        app::resetProcessState();
        game().partidaActual.ResetGame();
        engine.scene().create("Camara")->add<eng::Camera>();
    }
    void TearDown() override { app::resetProcessState(); }

    // The character; without a sprite or jets when asked.
    void makePlayer(bool withSprite = true, bool withJets = true) {
        player = engine.scene().create("PlayerJugador1");
        if (withSprite) sprite = player->add<eng::Sprite>();
        audio = player->add<eng::AudioSource>();
        if (withJets) {
            jet = engine.scene().create("jet", player);
            jetFlip = engine.scene().create("jetFlip", player);
            jetFlip->setActive(false);
        }
        control = player->addWith<cumulo::Control>([&](cumulo::Control& c) {
            c.jet = jet;
            c.jetFlip = jetFlip;
            c.audio = eng::CompRef<eng::AudioSource>(audio);
        });
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(kDt);
    }
    void press(float x = kX) {
        input.press({x, kY});
        step();
    }
    void moveTo(float x) {
        input.moveTo({x, kY});
        step();
    }
    void release() {
        input.release();
        step();
    }
    void drag(float dx) {
        press();
        moveTo(kX + dx);
        release();
        step(20);  // settles on the column
    }
    // The first finger: down, resting, moving or up at x; more fingers with it.
    void touch(eng::TouchPhase phase, float x, std::vector<eng::Touch> others = {}) {
        input.also(std::move(others));
        if (phase == eng::TouchPhase::Began)
            input.press({x, kY});
        else if (phase == eng::TouchPhase::Moved)
            input.moveTo({x, kY});
        else if (phase == eng::TouchPhase::Ended)
            input.release({x, kY});
        else
            input.idle();
        step();
    }
    float x() const { return player->position().x; }
    unsigned sounds() const { return audio->playCount(); }

    cumulo::GameState gameState;  // a fresh one for each test, made first and gone last
    eng::Engine engine;
    plat::HeadlessPlatform platform;
    cumulo_test::InputScript input{platform};
    eng::GameObject* player = nullptr;
    eng::GameObject* jet = nullptr;
    eng::GameObject* jetFlip = nullptr;
    eng::Sprite* sprite = nullptr;
    eng::AudioSource* audio = nullptr;
    cumulo::Control* control = nullptr;
};

// From the centre: the outer column holds, and every drag sets the facing,
// also one that does not move the character.
TEST_F(SteeringTest, DragsStepBetweenTheColumns) {
    makePlayer();
    struct Case {
        float dx;
        float column;
        unsigned sounds;
        bool facesLeft;
    } cases[] = {{100, 1.9f, 1, false}, {100, 1.9f, 1, false},  {100, 1.9f, 1, false}, {-100, 0, 2, true},
                 {-5, -1.9f, 3, true},  {-100, -1.9f, 3, true}, {100, 0, 4, false}};
    int i = 0;
    for (const Case& c : cases) {
        sprite->flipX = !c.facesLeft;  // shows the facing is set again
        game().partidaActual.left = !c.facesLeft;
        drag(c.dx);
        EXPECT_NEAR(x(), c.column, 1e-4f) << "drag " << i;
        EXPECT_EQ(sounds(), c.sounds) << "drag " << i;
        EXPECT_EQ(sprite->flipX, c.facesLeft) << "drag " << i;
        EXPECT_EQ(game().partidaActual.left, c.facesLeft) << "drag " << i;
        EXPECT_EQ(jetFlip->activeSelf(), c.facesLeft) << "drag " << i;
        EXPECT_EQ(jet->activeSelf(), !c.facesLeft) << "drag " << i;
        EXPECT_EQ(int(control->left) + int(control->center) + int(control->rigth), 1) << "drag " << i;
        ++i;
    }
}

// Each press makes one step at most, and only once it has moved while held.
TEST_F(SteeringTest, APressMakesAtMostOneStep) {
    makePlayer();
    // A tap without movement.
    press();
    step(5);
    release();
    step(20);
    EXPECT_NEAR(x(), 0, 1e-4f);
    EXPECT_EQ(sounds(), 0u);
    // Right, then left within the same press: only the step right.
    press();
    moveTo(kX + 80);
    moveTo(kX - 160);
    release();
    step(20);
    EXPECT_NEAR(x(), 1.9f, 1e-4f);
    EXPECT_EQ(sounds(), 1u);
    // Released in the frame it first moved: no step.
    press();
    input.release({kX - 100, kY});
    step();
    step(20);
    EXPECT_NEAR(x(), 1.9f, 1e-4f);
    EXPECT_EQ(sounds(), 1u);
}

TEST_F(SteeringTest, EasesTowardTheColumnAtTheSidewaysRate) {
    makePlayer();
    press();
    moveTo(kX + 50);  // the step, and the first easing frame: t = 0.01 * 50
    EXPECT_NEAR(x(), 1.9f * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(player->position().z, 0);
    game().partidaActual.velocidadHorizontal = 200;  // t clamps at 1
    step();
    EXPECT_NEAR(x(), 1.9f, 1e-5f);
}

// On Android only the first touch counts; a second finger is ignored.
TEST_F(SteeringTest, TouchPathFollowsTheFirstFingerOnly) {
    platform.android = true;
    makePlayer();
    touch(eng::TouchPhase::Began, kX);
    touch(eng::TouchPhase::Stationary, kX, {{1, eng::TouchPhase::Moved, {500, 480}}});
    step(20);
    EXPECT_NEAR(x(), 0, 1e-4f) << "the second finger moved, not the first";
    touch(eng::TouchPhase::Moved, kX - 60, {{1, eng::TouchPhase::Moved, {520, 480}}});
    touch(eng::TouchPhase::Moved, kX + 200);  // consumed: no second step
    touch(eng::TouchPhase::Ended, kX + 200);
    step(20);
    EXPECT_NEAR(x(), -1.9f, 1e-4f);
    EXPECT_EQ(sounds(), 1u);
    // A touch that ends in the frame it first moved makes no step; the mouse
    // is not read on this path.
    touch(eng::TouchPhase::Began, kX);
    touch(eng::TouchPhase::Ended, kX + 100);
    input.mouseOnly(true);
    press();
    moveTo(kX + 100);
    release();
    step(20);
    input.mouseOnly(false);
    EXPECT_NEAR(x(), -1.9f, 1e-4f);
    EXPECT_EQ(sounds(), 1u);
}

// Flight starts half a second (scaled) after the behaviour starts; steering
// works from the first frame.
TEST_F(SteeringTest, ClimbsFromHalfASecondOn) {
    makePlayer();
    press();
    moveTo(kX + 40);
    release();
    step(40);  // 0.44 s since the start
    EXPECT_FLOAT_EQ(player->position().y, 0);
    EXPECT_NEAR(x(), 1.9f, 1e-4f);
    step(10);
    float y = player->position().y;
    EXPECT_GT(y, 0);
    step();
    EXPECT_NEAR(player->position().y - y, 6.2f * kDt, 1e-4f);
    game().partidaActual.recorridoActual = 2001;
    y = player->position().y;
    step();
    EXPECT_NEAR(player->position().y - y, 9.2f * kDt, 1e-4f);
}

// Paused: nothing is read, nothing moves, nothing climbs.
TEST_F(SteeringTest, NothingHappensWhilePaused) {
    makePlayer();
    step(60);
    engine.time().timeScale = 0;
    eng::Vec3 at = player->position();
    press();
    moveTo(kX + 100);
    step(30);
    EXPECT_FLOAT_EQ(player->position().x, at.x);
    EXPECT_FLOAT_EQ(player->position().y, at.y);
    // The press began while paused was never seen: moving on after the
    // pause makes no step.
    engine.time().timeScale = 1;
    moveTo(kX + 200);
    release();
    step(20);
    EXPECT_NEAR(x(), 0, 1e-4f);
    EXPECT_EQ(sounds(), 0u);
    EXPECT_GT(player->position().y, at.y);
}

// A press that began before a pause, or before the character came back from
// a death, never steps it once play goes on: only a new press does. The same
// table on the mouse and the touch paths.
struct StalePressCase {
    const char* name;
    bool touch;
    bool releasedInPause;  // else still held when play goes on
    bool death;            // the character was hidden instead of the game paused
};

class StalePress : public SteeringTest, public ::testing::WithParamInterface<StalePressCase> {
protected:
    void pointerDown(float x) {
        if (GetParam().touch)
            touch(eng::TouchPhase::Began, x);
        else
            press(x);
    }
    void pointerHeldAt(float x) {
        if (GetParam().touch)
            touch(eng::TouchPhase::Moved, x);
        else
            moveTo(x);
    }
    void pointerUp(float x) {
        if (GetParam().touch) {
            touch(eng::TouchPhase::Ended, x);
        } else {
            input.release({x, kY});
            step();
        }
    }
    // The pointer moves with no press: a mouse pointer hovering, no touch.
    void pointerAway(float x) {
        input.moveTo({x, kY});
        step();
    }
};

TEST_P(StalePress, NeverStepsTheCharacter) {
    const StalePressCase& c = GetParam();
    platform.android = c.touch;
    makePlayer();
    pointerDown(kX);  // e.g. the press on the pause button
    if (c.death)
        player->setActive(false);
    else
        engine.time().timeScale = 0;
    step(3);
    if (c.releasedInPause) pointerUp(kX);
    step(3);
    if (c.death)
        player->setActive(true);
    else
        engine.time().timeScale = 1;
    // Play goes on with the pointer somewhere else, held or not.
    if (c.releasedInPause)
        pointerAway(kX - 100);
    else
        pointerHeldAt(kX - 100);
    step(20);
    EXPECT_NEAR(x(), 0, 1e-4f);
    EXPECT_EQ(sounds(), 0u);
    if (!c.releasedInPause) pointerUp(kX - 100);
    // A new press steers as ever.
    pointerDown(kX);
    pointerHeldAt(kX + 50);
    pointerUp(kX + 50);
    step(20);
    EXPECT_NEAR(x(), 1.9f, 1e-4f);
    EXPECT_EQ(sounds(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StalePress,
                         ::testing::Values(StalePressCase{"mouse_released_in_pause", false, true, false},
                                           StalePressCase{"mouse_held_through_pause", false, false, false},
                                           StalePressCase{"mouse_held_since_death", false, false, true},
                                           StalePressCase{"mouse_released_while_down", false, true, true},
                                           StalePressCase{"touch_released_in_pause", true, true, false},
                                           StalePressCase{"touch_held_through_pause", true, false, false},
                                           StalePressCase{"touch_held_since_death", true, false, true},
                                           StalePressCase{"touch_released_while_down", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a sprite or jets the step still happens; facing and the jet swap
// need them.
TEST_F(SteeringTest, MissingPartsOnlyDropTheirOwnEffects) {
    struct Case {
        bool sprite, jets;
        bool leftAfterStepLeft;  // game().partidaActual.left after a step left
    } cases[] = {{true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        game().partidaActual.ResetGame();
        jet = jetFlip = nullptr;
        sprite = nullptr;
        makePlayer(c.sprite, c.jets);
        drag(-100);
        EXPECT_NEAR(x(), -1.9f, 1e-4f) << c.sprite << c.jets;
        EXPECT_EQ(game().partidaActual.left, c.leftAfterStepLeft) << c.sprite << c.jets;
        if (c.jets) {
            EXPECT_TRUE(jet->activeSelf()) << "no swap without a sprite";
        }
        game().partidaActual.left = true;
        drag(100);
        EXPECT_NEAR(x(), 0, 1e-4f);
        // A step right swaps the jets whenever both are set.
        EXPECT_EQ(game().partidaActual.left, !c.jets) << c.sprite << c.jets;
        player->destroy();
        step();
    }
}

TEST_F(SteeringTest, NoSoundWhenTheSoundIsOff) {
    cumulo::game().configEstatic.isSonido = false;
    makePlayer();
    drag(100);
    EXPECT_NEAR(x(), 1.9f, 1e-4f);
    EXPECT_EQ(sounds(), 0u);
}

}  // namespace
