// Trigger contacts between colliders.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/engine_fixture.h"

namespace cumulo_test {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Shape = eng::Collider::Shape;

// Each recorder is labelled with its object's name, so a log line such as "A.contact:B" reads as
// receiver first, then the object it met. The tests place bodies, move or switch them between
// frames, and compare the contact lines of one frame at a time.
class ContactTest : public EngineTest {
protected:
    // An object with a unit collider (box 1x1 or circle of radius 0.5) and a recorder.
    eng::GameObject* body(const std::string& name, Shape shape, eng::Vec2 at) {
        eng::GameObject* o = scene().create(name);
        o->setLocalPosition({at.x, at.y, 0});
        o->addWith<eng::Collider>([&](eng::Collider& c) {
            c.shape = shape;
            c.size = {1, 1};
            c.radius = 0.5f;
        });
        record(o, name);
        return o;
    }
    // Contacts seen during the next frame.
    Log contactsOfStep() {
        // Throws away what was logged before this frame, such as the deactivated hook that
        // setActive runs at once.
        take();
        step();
        Log out = take();
        // Recorders also log created, start and frame hooks during the step; those lines are
        // dropped here and cannot be read afterwards.
        std::erase_if(out, [](const std::string& s) { return s.find(".contact:") == std::string::npos; });
        return out;
    }
};

struct PairCase {
    const char* name;
    Shape a, b;
    eng::Vec2 touching;  // B's position where the two overlap (A at the origin)
    eng::Vec2 nearMiss;  // bounding boxes overlap but the shapes do not (or equal to far)
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class ContactPairTest : public ContactTest, public ::testing::WithParamInterface<PairCase> {};

// Walks one pair of shapes through apart, touching, still touching, near miss and touching again.
// B starts 10 away, so the first contact has to come from the move and not from being created in
// place.
TEST_P(ContactPairTest, OneContactPerSideOnEachEntry) {
    const PairCase& c = GetParam();
    body("A", c.a, {0, 0});
    eng::GameObject* b = body("B", c.b, {10, 0});
    EXPECT_THAT(contactsOfStep(), IsEmpty());

    b->setLocalPosition({c.touching.x, c.touching.y, 0});
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:B", "B.contact:A"));
    // Two hooks ran but they count as one pair: contactPairs() does not count the two sides
    // separately.
    EXPECT_EQ(engine.contactPairs(), 1u);
    EXPECT_THAT(contactsOfStep(), IsEmpty()) << "staying in contact calls nothing";
    // The step of 0.01 is smaller than the overlap in each case. The tightest are the circle and
    // box pairs at 0.95, which overlap by 0.05.
    b->setLocalPosition(b->localPosition() + eng::Vec3{0, 0.01f, 0});
    EXPECT_THAT(contactsOfStep(), IsEmpty()) << "moving while in contact calls nothing";

    b->setLocalPosition({c.nearMiss.x, c.nearMiss.y, 0});
    EXPECT_THAT(contactsOfStep(), IsEmpty());
    // Recorder has no hook for leaving, so the pair count is what shows that the contact ended.
    EXPECT_EQ(engine.contactPairs(), 0u);

    b->setLocalPosition({c.touching.x, c.touching.y, 0});
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:B", "B.contact:A")) << "re-entry calls again";
}

// Touching cases overlap by little. Two unit boxes meet below 1 on both axes, so 0.9 and 0.9 touch
// while 1.1 on x leaves a gap of 0.1. Circles at 0.6 and 0.6 are 0.85 apart, under the radius sum
// of 1. A box centred at y 0.95 has its lower edge at 0.45, inside the circle's 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ContactPairTest,
    ::testing::Values(PairCase{"BoxBox", Shape::Box, Shape::Box, {0.9f, 0.9f}, {1.1f, 0}},
                      // Diagonal 0.75, 0.75: boxes overlap, circles (1.06 apart) do not.
                      PairCase{"CircleCircle", Shape::Circle, Shape::Circle, {0.6f, 0.6f}, {0.75f, 0.75f}},
                      // Circle near the box corner: 0.57 from it, more than the radius.
                      PairCase{"CircleBox", Shape::Circle, Shape::Box, {0.0f, 0.95f}, {0.9f, 0.9f}},
                      PairCase{"BoxCircle", Shape::Box, Shape::Circle, {0.95f, 0.0f}, {-0.9f, -0.9f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ObjectsCreatedOverlappingMeetOnTheFirstFrame) {
    body("A", Shape::Box, {0, 0});
    body("B", Shape::Circle, {0.2f, 0});
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:B", "B.contact:A"));
}

TEST_F(ContactTest, CopyCreatedOnTopOfAnotherMeetsIt) {
    body("A", Shape::Box, {0, 0});
    // Makes the scene live and lets A settle first, so the copy arrives in a running scene.
    step();
    eng::Template t("T");
    t.root()->add<eng::Collider>();
    record(t.root(), "T");
    scene().instantiate(t, {0.3f, 0.3f, 0});
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:T", "T.contact:A"));
}

// B never moves here, so both the leaving and the new entry come from its activity alone.
TEST_F(ContactTest, DeactivatedColliderLeavesAndReentersOnActivation) {
    body("A", Shape::Box, {0, 0});
    eng::GameObject* b = body("B", Shape::Box, {0.5f, 0});
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:B", "B.contact:A"));
    b->setActive(false);
    EXPECT_THAT(contactsOfStep(), IsEmpty());
    EXPECT_EQ(engine.contactPairs(), 0u);
    b->setActive(true);
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:B", "B.contact:A"));
}

TEST_F(ContactTest, DisabledColliderLeavesAndReenters) {
    body("A", Shape::Box, {0, 0});
    eng::GameObject* b = body("B", Shape::Box, {0.5f, 0});
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:B", "B.contact:A"));
    // The flag is written directly, with no call that could tell the engine, so the contact phase
    // has to read it afresh in the next frame.
    b->get<eng::Collider>()->enabled = false;
    EXPECT_THAT(contactsOfStep(), IsEmpty());
    b->get<eng::Collider>()->enabled = true;
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:B", "B.contact:A"));
}

TEST_F(ContactTest, ParentDeactivationTakesChildColliderOut) {
    body("A", Shape::Box, {0, 0});
    eng::GameObject* p = scene().create("P");
    eng::GameObject* b = body("B", Shape::Box, {0.5f, 0});
    b->setParent(p);
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:B", "B.contact:A"));
    // B's own active flag stays true throughout; it drops out because an ancestor is inactive.
    p->setActive(false);
    EXPECT_THAT(contactsOfStep(), IsEmpty());
    p->setActive(true);
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:B", "B.contact:A"));
}

TEST_F(ContactTest, DestroyedColliderLeavesNoPair) {
    body("A", Shape::Box, {0, 0});
    eng::GameObject* b = body("B", Shape::Box, {0.5f, 0});
    step();
    EXPECT_EQ(engine.contactPairs(), 1u);
    b->destroy();
    // Contacts are resolved before destroyed objects are taken out at the end of a frame, so this
    // step may still see B. The next one has to drop the pair.
    step();
    step();
    EXPECT_EQ(engine.contactPairs(), 0u);
    // C takes B's exact place, so a leftover pair mistaken for it would swallow the contact.
    body("C", Shape::Box, {0.5f, 0});
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:C", "C.contact:A"));
}

TEST_F(ContactTest, ContactUsesWorldPositionAndScaleOfParent) {
    body("A", Shape::Box, {0, 0});
    eng::GameObject* p = scene().create("P");
    p->setLocalPosition({5, 0, 0});
    // The scale widens B but does not stretch its offset from P: with local x -1, B's world x is 5
    // - 1 = 4, not 5 - 4 = 1.
    p->setLocalScale({4, 4});
    eng::GameObject* b = body("B", Shape::Box, {0, 0});
    // The figures below need B's local scale still at 1 under P, giving a half width of 0.5 * 4 =
    // 2.
    b->setParent(p, false);
    b->setLocalPosition({-1, 0, 0});  // world x 4, half width 2: reaches 2
    EXPECT_THAT(contactsOfStep(), IsEmpty());
    b->setLocalPosition({-1.8f, 0, 0});  // world x 3.2: reaches 1.2, A reaches 0.5
    EXPECT_THAT(contactsOfStep(), IsEmpty());
    // With its unscaled half width of 0.5, B would reach only 1.9 here and miss A.
    b->setLocalPosition({-2.6f, 0, 0});  // world x 2.4: reaches 0.4
    EXPECT_THAT(contactsOfStep(), UnorderedElementsAre("A.contact:B", "B.contact:A"));
}

TEST_F(ContactTest, ManyMovingCollidersMatchAllPairs) {
    // The broadphase against the plain all-pairs check, over frames with
    // objects passing each other and wrapping round.
    std::vector<eng::GameObject*> objs;
    // 37 shares no factor with 60, nor 53 with 120, so no two objects share an x or a y. For i =
    // 1, x is 3.7 and y is 13.25.
    for (int i = 0; i < 60; ++i) {
        float x = static_cast<float>((i * 37) % 60) / 10.0f;
        float y = static_cast<float>((i * 53) % 120) / 4.0f;
        std::string name = "O";
        name += std::to_string(i);
        objs.push_back(body(name, i % 3 ? Shape::Box : Shape::Circle, {x, y}));
    }
    // Pairs that overlapped in the previous frame. It starts empty, so overlaps in frame 0 count
    // as entries.
    std::vector<std::pair<const eng::GameObject*, const eng::GameObject*>> overlapping;
    for (int f = 0; f < 90; ++f) {
        for (std::size_t i = 0; i < objs.size(); ++i) {
            eng::Vec3 p = objs[i]->localPosition();
            // Four speeds, 0.05 to 0.20 per frame, make neighbours overtake each other; falling
            // below 0 jumps an object to the top of the 30-unit field.
            p.y -= 0.05f * static_cast<float>(1 + i % 4);
            if (p.y < 0) p.y += 30;
            objs[i]->setLocalPosition(p);
        }
        take();
        step();
        Log got = take();
        std::erase_if(got, [](const std::string& s) { return s.find(".contact:") == std::string::npos; });
        // Expected entries: pairs overlapping now but not before.
        decltype(overlapping) now;
        Log expected;
        // Taking j above i gives a pair the same order in each frame, which the search in the
        // previous list relies on.
        for (std::size_t i = 0; i < objs.size(); ++i)
            for (std::size_t j = i + 1; j < objs.size(); ++j)
                if (objs[i]->get<eng::Collider>()->overlaps(*objs[j]->get<eng::Collider>())) {
                    now.emplace_back(objs[i], objs[j]);
                    if (std::find(overlapping.begin(), overlapping.end(), now.back()) == overlapping.end()) {
                        expected.push_back(objs[i]->name + ".contact:" + objs[j]->name);
                        expected.push_back(objs[j]->name + ".contact:" + objs[i]->name);
                    }
                }
        // Replaced, not merged: a pair that separates is forgotten and expected again when it
        // returns.
        overlapping = now;
        // The order of contacts within a frame is left open, so both sides are sorted before
        // comparing.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(got, expected) << "frame " << f;
        // Also counts pairs that stay in contact, so a stale pair shows up even when it calls no
        // hook.
        ASSERT_EQ(engine.contactPairs(), overlapping.size()) << "frame " << f;
    }
}

}  // namespace
}  // namespace cumulo_test
