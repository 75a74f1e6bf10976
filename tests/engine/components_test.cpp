// Random ranges, tappable controls and the animator.
#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/random.h"

namespace cumulo_test {
namespace {

using ::testing::ElementsAre;

// ---- random ----------------------------------------------------------------

struct IntRangeCase {
    // lo is included and hi is not, except that equal bounds give that one value, as the row 5, 5
    // shows.
    int lo, hi;
    std::set<int> values;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const IntRangeCase& c, std::ostream* os) { *os << "[" << c.lo << ", " << c.hi << ")"; }

class RandomIntTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntTest, UpperBoundExcludedEveryValueReached) {
    const IntRangeCase& c = GetParam();
    eng::Random::seed(42);
    std::set<int> seen;
    // With at most three possible values, 2000 draws leave practically no chance of missing one.
    // Comparing whole sets catches a missing value as well as one outside the range.
    for (int i = 0; i < 2000; ++i) seen.insert(eng::Random::range(c.lo, c.hi));
    EXPECT_EQ(seen, c.values);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntTest,
                         ::testing::Values(IntRangeCase{1, 4, {1, 2, 3}}, IntRangeCase{-3, 0, {-3, -2, -1}},
                                           IntRangeCase{0, 1, {0}}, IntRangeCase{5, 5, {5}},
                                           IntRangeCase{2147483646, 2147483647, {2147483646}}));

// The same seed gives the same draws on every build (the browser build's
// standard library draws its own distributions differently): pinned values.
TEST(RandomSeed, DrawsAreTheSameOnEveryBuild) {
    // The integer and float draws follow one seed, so the order of the calls is part of what is
    // pinned. A draw added in between would shift the values after it.
    eng::Random::seed(5);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(eng::Random::range(0, 1000));
    EXPECT_EQ(ints, (std::vector<int>{673, 38, 225, 675, 90, 96}));
    EXPECT_FLOAT_EQ(eng::Random::range(-2.5f, 4.0f), -1.65613365f);
    EXPECT_FLOAT_EQ(eng::Random::range(-2.5f, 4.0f), 1.97056472f);
    EXPECT_FLOAT_EQ(eng::Random::range(-2.5f, 4.0f), 2.66083622f);
}

TEST(RandomReal, StaysWithinBothBounds) {
    eng::Random::seed(7);
    // Starts the wrong way round, so that the first draw replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        float v = eng::Random::range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The range is 6.5 wide, so an even spread puts about 300 of the 20000 draws in each outer
    // 0.1. This fails if the draws cover just the middle.
    EXPECT_LT(lo, -2.4f);
    EXPECT_GT(hi, 3.9f);
    for (int i = 0; i < 1000; ++i) {
        float v = eng::Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomReal, BothEndsCanComeOut) {
    eng::Random::seed(11);
    // With neighbouring floats as bounds, a result inside the range must be a or b. Seeing both
    // shows that the upper bound is included, unlike in the integer version.
    const float a = 1.0f, b = std::nextafter(1.0f, 2.0f);  // no float lies between
    std::set<float> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(eng::Random::range(a, b));
    EXPECT_EQ(seen, (std::set<float>{a, b}));
    EXPECT_EQ(eng::Random::range(3.25f, 3.25f), 3.25f);
}

TEST(RandomReal, SameSeedSameSequence) {
    eng::Random::seed(99);
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) first.push_back(eng::Random::range(0.0f, 10.0f));
    // Seeding again must restart the sequence fully, whatever was drawn before.
    eng::Random::seed(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(eng::Random::range(0.0f, 10.0f), first[static_cast<std::size_t>(i)]);
}

// ---- controls --------------------------------------------------------------

// The screen is 540x960 pixels for a 720x1280 reference: 0.75 px per reference px.
constexpr eng::Vec2 kOnlyButton{225, 480};  // reference (300, 640)
// Controls are 200 wide around their position: "Button" spans 260 to 460 and "Top" 360 to 560 in
// reference units. So x 400 lies in both, and x 300 in "Button" alone.
constexpr eng::Vec2 kBoth{300, 480};        // reference (400, 640)
constexpr eng::Vec2 kNowhere{10, 10};

class ControlTest : public EngineTest {
protected:
    ControlTest() {
        eng::GameObject* canvas = scene().create("Canvas");
        canvas->ui = true;
        button = control("Button", canvas, {360, 640});
        // Two recorders on one control, so the tests can tell whether a tap reaches both and in
        // which order.
        record(button, "B1");
        record(button, "B2");
        top = control("Top", canvas, {460, 640});  // later in the tree: drawn on top
        record(top, "Top");
        step();
        // Throws away what was logged during set-up, so each test starts with an empty log.
        take();
    }
    eng::GameObject* control(const char* name, eng::GameObject* parent, eng::Vec2 ref) {
        eng::GameObject* o = scene().create(name, parent);
        o->setLocalPosition({ref.x, ref.y, 0});
        o->add<eng::Control>()->size = {200, 100};
        return o;
    }
    // Press and release each get a step of their own, so the engine sees them in separate frames.
    // Entries other than taps are dropped from the result.
    Log tap(eng::Vec2 press, eng::Vec2 release) {
        input.press(press);
        step();
        input.release(release);
        step();
        Log out = take();
        std::erase_if(out, [](const std::string& s) { return s.find(".tapped") == std::string::npos; });
        return out;
    }
    eng::GameObject* button;
    eng::GameObject* top;
};

TEST_F(ControlTest, ControlAtFindsTopmost) {
    EXPECT_EQ(engine.controlAt(kOnlyButton), button->get<eng::Control>());
    EXPECT_EQ(engine.controlAt(kBoth), top->get<eng::Control>());
    EXPECT_EQ(engine.controlAt(kNowhere), nullptr);
    // With the upper control inactive, the same point falls through to the one beneath.
    top->setActive(false);
    EXPECT_EQ(engine.controlAt(kBoth), button->get<eng::Control>());
    // A control that is not interactable is passed over like an inactive one, so nothing is left
    // at this point.
    button->get<eng::Control>()->interactable = false;
    EXPECT_EQ(engine.controlAt(kBoth), nullptr);
}

TEST_F(ControlTest, WorldObjectControlIsNeverHit) {
    // Has no parent with ui set, unlike the controls under the canvas. At 2000 by 2000 it would
    // cover the tested point if it counted.
    eng::GameObject* world = scene().create("World");
    world->setLocalPosition({300, 640, 0});
    world->add<eng::Control>()->size = {2000, 2000};
    EXPECT_EQ(engine.controlAt(kOnlyButton), button->get<eng::Control>());
}

struct TapCase {
    const char* name;
    // A tap needs both points on the same control. Sliding from one control onto another gives
    // none, not even for the control under the release.
    eng::Vec2 press, release;
    std::vector<std::string> taps;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

// Takes its parameter through WithParamInterface because ControlTest already brings in the
// GoogleTest base class, which TestWithParam would add a second time.
class TapTest : public ControlTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, PressAndReleaseInsideTapsEveryBehaviour) {
    EXPECT_EQ(tap(GetParam().press, GetParam().release), GetParam().taps);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, TapTest,
    ::testing::Values(TapCase{"Inside", kOnlyButton, kOnlyButton, {"B1.tapped", "B2.tapped"}},
                      TapCase{"TopmostWins", kBoth, kBoth, {"Top.tapped"}},
                      TapCase{"ReleasedElsewhere", kOnlyButton, kNowhere, {}},
                      TapCase{"PressedElsewhere", kNowhere, kOnlyButton, {}},
                      TapCase{"SlidOntoAnother", kOnlyButton, kBoth, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlTest, TapThatHidesItsControlStillReachesTheOtherBehaviours) {
    // The first behaviour closes the card the control sits on.
    for (auto& c : button->components())
        if (auto* r = dynamic_cast<Recorder*>(c.get()); r && r->label == "B1")
            r->actions["tapped"] = [this](Recorder&) { button->setActive(false); };
    // B1's action hides the button in the middle of the tap, and B2 must still hear of it.
    EXPECT_EQ(tap(kOnlyButton, kOnlyButton), (Log{"B1.tapped", "B2.tapped"}));
    // Hidden now: the next tap finds nothing there.
    EXPECT_EQ(tap(kOnlyButton, kOnlyButton), Log{});
}

TEST_F(ControlTest, TouchTapsLikeTheMouse) {
    // A finger with no mouse, as on a phone.
    input.also({{0, eng::TouchPhase::Began, kOnlyButton}}).idle();
    step();
    input.also({{0, eng::TouchPhase::Ended, kOnlyButton}}).idle();
    step();
    // tap() drives press and release, so this test steps by hand and applies the same filter to
    // the log itself.
    std::erase_if(log, [](const std::string& s) { return s.find(".tapped") == std::string::npos; });
    EXPECT_THAT(take(), ElementsAre("B1.tapped", "B2.tapped"));
}

// ---- animator --------------------------------------------------------------

class AnimatorTest : public EngineTest {
protected:
    // Prepares one clip for each way of ending: "Fade" takes alpha from 1 to 0 in half a second
    // and deactivates the object, "Die" shifts it by 2 in a quarter of a second and destroys it.
    // The closing step and take() clear the set-up entries from the log.
    AnimatorTest() {
        obj = scene().create("Fx");
        obj->setLocalPosition({0, 3, 0});
        sprite = obj->add<eng::Sprite>();
        anim = obj->add<eng::Animator>();
        eng::Animator::Clip fade;
        fade.tracks.push_back({eng::Animator::Prop::Alpha, 1, 0, 0, 0.5f});
        fade.end = eng::Animator::End::Deactivate;
        anim->clips["Fade"] = fade;
        eng::Animator::Clip die;
        die.tracks.push_back({eng::Animator::Prop::OffsetY, 0, 2, 0, 0.25f, true});
        die.end = eng::Animator::End::Destroy;
        anim->clips["Die"] = die;
        record(obj, "Fx");
        step();
        take();
    }
    eng::GameObject* obj;
    eng::Sprite* sprite;
    eng::Animator* anim;
};

TEST_F(AnimatorTest, NothingPlaysUntilTriggered) {
    step(10);
    EXPECT_FALSE(anim->playing());
    EXPECT_EQ(sprite->color.a, 1.0f);
    // A trigger with no clip of that name is still recorded, but starts nothing.
    anim->setTrigger("NoSuchClip");
    step(2);
    EXPECT_FALSE(anim->playing());
    EXPECT_THAT(anim->triggersFired(), ElementsAre("NoSuchClip"));
}

TEST_F(AnimatorTest, TriggerStartsClipAndDeactivateEndsIt) {
    anim->setTrigger("Fade");
    EXPECT_TRUE(anim->playing());
    EXPECT_EQ(anim->current(), "Fade");
    // 15 steps are 0.25 s, half of the fade. One frame changes alpha by 0.033, so the tolerance of
    // 0.02 also catches a clip that runs a frame early or late.
    step(15);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.02f);
    EXPECT_TRUE(obj->activeSelf());
    step(20);
    EXPECT_FALSE(anim->playing());
    // Exactly 0, although the steps need not land on the clip's end: the final value has to be
    // written before the object is deactivated.
    EXPECT_EQ(sprite->color.a, 0.0f);
    EXPECT_FALSE(obj->activeSelf());
    // Removes the entries logged on each frame, so that just the change of state is left to
    // compare.
    std::erase(log, "Fx.frame");
    EXPECT_THAT(take(), ElementsAre("Fx.deactivated"));
}

TEST_F(AnimatorTest, DestroyEndActionDestroysTheObject) {
    // obj must not be used once the clip has destroyed it; the reference can still be asked.
    eng::ObjRef ref(obj);
    anim->setTrigger("Die");
    step(6);  // 0.1 s of 0.25 s: 40 % of the way
    // The offset adds to the object's starting height: 3 + 0.4 * 2 = 3.8.
    EXPECT_NEAR(obj->localPosition().y, 3.8f, 0.02f);
    step(20);
    EXPECT_FALSE(ref);
    std::erase(log, "Fx.frame");
    // Destroying an active object reports the deactivation first, then the destruction.
    EXPECT_THAT(take(), ElementsAre("Fx.deactivated", "Fx.destroyed"));
}

TEST_F(AnimatorTest, PausedTimeHoldsTheClip) {
    anim->setTrigger("Fade");
    step(6);
    float a = sprite->color.a;
    engine.time().timeScale = 0;
    // 60 frames would finish the half-second fade if time were running. Alpha is compared exactly,
    // so even a small drift during the pause fails.
    step(60);
    EXPECT_EQ(sprite->color.a, a);
    EXPECT_TRUE(obj->activeSelf());
}

}  // namespace
}  // namespace cumulo_test

// The follow camera's framing: the screen's centre stands
// orthoSize * (lift - 0.4 * bias) above the target.
TEST(FollowCameraTest, LiftAndBiasPlaceTheTargetOnTheScreen) {
    // Uses a bare engine without the fixture and does not step it, as center() is asked directly.
    eng::Engine e;
    eng::GameObject* target = e.scene().create("Objetivo");
    target->setLocalPosition({0, 10, 0});
    auto* cam = e.scene().create("FollowCam")->add<eng::FollowCamera>();
    cam->orthoSize = 6;
    cam->follow(target);
    struct Case {
        float lift, bias, centreY;
    };
    const Case cases[] = {
        {0.6f, 0.5f, 12.4f}, {0.72f, 0.5f, 13.12f}, {0.72f, -0.1f, 14.56f}, {0.6f, -0.5f, 14.8f}};
    for (const Case& c : cases) {
        // Changes the same camera between cases, so center() has to work from the current fields.
        // For the first case that is 10 + 6 * (0.6 - 0.4 * 0.5) = 12.4; a negative bias raises the
        // centre, as in the last case with 10 + 6 * 0.8 = 14.8.
        cam->lift = c.lift;
        cam->bias = c.bias;
        EXPECT_NEAR(cam->center().y, c.centreY, 1e-4f) << c.lift << " " << c.bias;
    }
}
