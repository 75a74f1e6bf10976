#include "game/game_state.h"
#include "game/powers/activar_poder.h"
#include "powers_fixture.h"

using namespace cumulo;
using cumulo_test::PowersTest;

namespace {

class DoubleTapTest : public PowersTest {
protected:
    void SetUp() override {
        PowersTest::SetUp();
        rocket = makePower("Rocket");
        // All three draws land on the same power so a fire is easy to see.
        eng::GameObject* o = scene().create("ActivarPoder");
        activar = o->addWith<ActivarPoder>([&](ActivarPoder& a) {
            a.poder1 = a.poder2 = a.poder3 = rocket.obj;
            a.Efect = efect;
            a.Limpiador = sweep;
        });
        step();  // scene begins; the panel is looked up
    }

    Power rocket;
    ActivarPoder* activar = nullptr;
};

// Gap in frames between the end of the first tap and the end of the second.
struct GapCase {
    const char* name;
    int gapFrames;
    bool fires;
    int fps = 60;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class DoubleTapGap : public DoubleTapTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(DoubleTapGap, FiresOnlyWhenTheSecondTapEndsBeforeTheReset) {
    const GapCase& c = GetParam();
    frameDt = 1.0 / c.fps;
    queueTap();
    queueIdle(c.gapFrames - 2);  // the second tap's Began frame is part of the gap
    queueTap();
    playQueued();
    EXPECT_EQ(panel->activeSelf(), c.fires);
    EXPECT_EQ(rocket.obj->activeSelf(), c.fires);
    EXPECT_EQ(game().saveLoad.datos->poder, c.fires ? 4 : 5);
}

INSTANTIATE_TEST_SUITE_P(Gaps, DoubleTapGap,
                         ::testing::Values(GapCase{"back_to_back", 2, true}, GapCase{"quarter_second", 15, true},
                                           GapCase{"just_under", 17, true},
                                           GapCase{"exactly_the_reset", 18, false},
                                           GapCase{"over_reset", 20, false}, GapCase{"a_second", 60, false},
                                           GapCase{"just_under_at_30", 8, true, 30},
                                           GapCase{"exactly_the_reset_at_30", 9, false, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// Taps that land on an interface control belong to the control; taps while
// the character is down belong to the death menu. Neither counts.
struct OwnerCase {
    const char* name;
    bool firstOnControl;
    bool secondOnControl;
    bool conVida;
    bool fires;
};

class DoubleTapOwner : public DoubleTapTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(DoubleTapOwner, OnlyPlayFieldTapsOfALiveCharacterCount) {
    const OwnerCase& c = GetParam();
    // A control under the tap point, shown only for the taps that hit it.
    eng::GameObject* boton = scene().create("Boton");
    boton->ui = true;
    boton->setPosition({360, 768, 0});
    boton->add<eng::Control>()->size = {200, 100};
    game().partidaActual.conVida = c.conVida;
    boton->setActive(c.firstOnControl);
    queueTap();
    playQueued();
    boton->setActive(c.secondOnControl);
    queueIdle(3);
    queueTap();
    playQueued();
    EXPECT_EQ(panel->activeSelf(), c.fires);
    EXPECT_EQ(rocket.obj->activeSelf(), c.fires);
    EXPECT_EQ(game().saveLoad.datos->poder, c.fires ? 4 : 5);
    int counted = c.conVida ? !c.firstOnControl + !c.secondOnControl : 0;
    EXPECT_EQ(activar->tapCountActual(), c.fires ? 0 : counted);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleTapOwner,
                         ::testing::Values(OwnerCase{"play_field", false, false, true, true},
                                           OwnerCase{"two_on_a_control", true, true, true, false},
                                           OwnerCase{"control_then_field", true, false, true, false},
                                           OwnerCase{"field_then_control", false, true, true, false},
                                           OwnerCase{"character_down", false, false, false, false},
                                           OwnerCase{"controls_while_down", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoubleTapTest, AControlTapStartsNoResetOfItsOwn) {
    // control tap, field taps 0.2 s and 0.35 s later: a reset from the
    // control's tap (due at 0.3 s) would fall between the two field taps.
    eng::GameObject* boton = scene().create("Boton");
    boton->ui = true;
    boton->setPosition({360, 768, 0});
    boton->add<eng::Control>()->size = {200, 100};
    queueTap();
    playQueued();
    boton->setActive(false);
    queueIdle(10);
    queueTap();
    queueIdle(7);
    queueTap();
    playQueued();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->poder, 4);
}

TEST_F(DoubleTapTest, ASingleTapCountsOneAndTheResetClearsIt) {
    queueTap();
    playQueued();
    EXPECT_EQ(activar->tapCountActual(), 1);
    run(0.27);  // whole frames: 0.283 s
    EXPECT_EQ(activar->tapCountActual(), 1);
    run(0.03);
    EXPECT_EQ(activar->tapCountActual(), 0);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DoubleTapTest, ASlideAddsNothingButItsEndStillStartsAReset) {
    queueSlide();
    playQueued();
    EXPECT_EQ(activar->tapCountActual(), 0);

    // tap, slide 0.1 s later, tap 0.35 s after the first: the first tap's
    // reset falls between, and the slide counts for nothing.
    queueTap();
    queueIdle(4);
    queueSlide();
    queueIdle(12);
    queueTap();
    playQueued();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(activar->tapCountActual(), 1);

    // A slide's end starts a reset of its own: slide, then two taps ending
    // 0.167 s and 0.417 s after it. They are only 0.25 s apart, but the
    // slide's reset at 0.3 s falls between them.
    run(1);
    queueSlide();
    queueIdle(8);
    queueTap();
    queueIdle(13);
    queueTap();
    playQueued();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(activar->tapCountActual(), 1);
}

TEST_F(DoubleTapTest, AFireStopsThePendingResetsSoTheNextCountStartsClean) {
    game().saveLoad.datos->poder = 5;
    // Taps end at 0, 0.1, 0.2 and 0.35 s. The first pair fires; the resets of
    // those two taps are stopped, so the third and fourth make a second pair.
    queueTap();
    queueIdle(4);
    queueTap();
    playQueued();
    ASSERT_TRUE(panel->activeSelf());
    panel->setActive(false);

    queueIdle(4);
    queueTap();
    playQueued();
    EXPECT_EQ(activar->tapCountActual(), 1);  // a new count from 1
    EXPECT_FALSE(panel->activeSelf());
    queueIdle(7);
    queueTap();
    playQueued();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(activar->tapCountActual(), 0);
}

TEST_F(DoubleTapTest, NothingCountsUnlessTheTimeScaleIsOne) {
    for (float scale : {0.0f, 0.5f}) {
        engine.time().timeScale = scale;
        queueTap();
        queueTap();
        playQueued();
        EXPECT_EQ(activar->tapCountActual(), 0) << scale;
        EXPECT_FALSE(panel->activeSelf()) << scale;
    }
    engine.time().timeScale = 1;
    queueTap();
    queueTap();
    playQueued();
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(DoubleTapTest, OnlyTheFirstTouchIsLookedAt) {
    // A second finger tapping twice while the first one rests.
    input.press({100, 100});
    for (int i = 0; i < 2; ++i) {
        input.also({{1, eng::TouchPhase::Began, {300, 300}}}).idle();
        input.also({{1, eng::TouchPhase::Ended, {300, 300}}}).idle();
    }
    playQueued();
    EXPECT_EQ(activar->tapCountActual(), 0);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DoubleTapTest, AFiredDoubleTapSpendsAChargeSavesAndShowsTheSweepForASecond) {
    game().saveLoad.datos->poder = 3;
    queueTap();
    queueTap();
    playQueued();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(rocket.obj->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->poder, 2);
    EXPECT_EQ(savedPoder(), 2);
    EXPECT_TRUE(efect->activeSelf());
    EXPECT_TRUE(sweep->activeSelf());
    step();
    EXPECT_TRUE(game().partidaActual.poderActivo);  // the power began on its first frame
    run(0.95);
    EXPECT_TRUE(sweep->activeSelf());
    run(0.1);
    EXPECT_FALSE(efect->activeSelf());
    EXPECT_FALSE(sweep->activeSelf());
}

struct NoFireCase {
    const char* name;
    int poder;
    bool poderActivo;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const NoFireCase& c, std::ostream* os) { *os << c.name; }

class DoubleTapNoFire : public DoubleTapTest, public ::testing::WithParamInterface<NoFireCase> {};

TEST_P(DoubleTapNoFire, ShowsThePanelAndChangesNothingElse) {
    const NoFireCase& c = GetParam();
    game().saveLoad.datos->poder = c.poder;
    game().partidaActual.poderActivo = c.poderActivo;
    queueTap();
    queueTap();
    playQueued();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(rocket.obj->activeSelf());
    EXPECT_FALSE(efect->activeSelf());
    EXPECT_FALSE(sweep->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->poder, c.poder);
    EXPECT_EQ(savedPoder(), std::nullopt);
    EXPECT_EQ(game().partidaActual.poderActivo, c.poderActivo);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleTapNoFire,
                         ::testing::Values(NoFireCase{"no_charges", 0, false},
                                           NoFireCase{"negative_charges", -1, false},
                                           NoFireCase{"power_running", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoubleTapTest, EachOfTheThreeDrawsStartsItsOwnPower) {
    Power a = makePower("A"), b = makePower("B"), c = makePower("C");
    activar->poder1 = a.obj;
    activar->poder2 = b.obj;
    activar->poder3 = c.obj;
    game().saveLoad.datos->poder = 100;
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 30; ++i) {
        queueTap();
        queueTap();
        playQueued();
        int active = a.obj->activeSelf() + b.obj->activeSelf() + c.obj->activeSelf();
        ASSERT_EQ(active, 1);
        seen[0] += a.obj->activeSelf();
        seen[1] += b.obj->activeSelf();
        seen[2] += c.obj->activeSelf();
        for (Power* p : {&a, &b, &c}) p->obj->setActive(false);
        game().partidaActual.poderActivo = false;
        run(0.5);
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

// A double tap in a rocket's wind-down: its immunity is already gone, so a
// charge is spent; a draw on the rocket itself (still active, still running)
// starts nothing, a draw on another power starts that one.
struct WindDownCase {
    const char* name;
    bool drawOnTheRocket;
    bool starts;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const WindDownCase& c, std::ostream* os) { *os << c.name; }

class DoubleTapInWindDown : public DoubleTapTest, public ::testing::WithParamInterface<WindDownCase> {};

TEST_P(DoubleTapInWindDown, SpendsAChargeAndStartsOnlyAPowerThatIsOver) {
    const WindDownCase& c = GetParam();
    Power other = makePower("Otro");
    if (!c.drawOnTheRocket) activar->poder1 = activar->poder2 = activar->poder3 = other.obj;
    rocket.obj->setActive(true);
    step();
    run(5.0 + 0.6 + 0.5);  // timer, the eleven lowering steps, into the wind-down
    ASSERT_FALSE(game().partidaActual.poderActivo);
    ASSERT_TRUE(rocket.obj->activeSelf());
    queueTap();
    queueTap();
    playQueued();
    step();
    EXPECT_EQ(game().saveLoad.datos->poder, 4);
    EXPECT_EQ(savedPoder(), 4);
    EXPECT_TRUE(efect->activeSelf());
    EXPECT_EQ(game().partidaActual.poderActivo, c.starts);
    EXPECT_EQ(other.obj->activeSelf(), c.starts);
    EXPECT_EQ(other.poderes->isEnCurso(), c.starts);
}

INSTANTIATE_TEST_SUITE_P(Draws, DoubleTapInWindDown,
                         ::testing::Values(WindDownCase{"on_the_winding_rocket", true, false},
                                           WindDownCase{"on_another_power", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoubleTapTest, WithoutAPanelInTheSceneAFireStillWorks) {
    panel->destroy();
    eng::GameObject* o = scene().create("ActivarPoder2");
    o->addWith<ActivarPoder>([&](ActivarPoder& a) { a.poder1 = a.poder2 = a.poder3 = rocket.obj; });
    activar->gameObject()->setActive(false);
    step();
    queueTap();
    queueTap();
    playQueued();
    EXPECT_TRUE(rocket.obj->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->poder, 4);
}

}  // namespace
