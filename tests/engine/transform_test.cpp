// World transforms are cached per object; every change of a local value or of
// a parent must reach the object and everything below it. Each case reads the
// whole tree (so the caches are warm), changes one thing, and compares every
// object's world values, bit for bit, with a fresh walk up its parents.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/bit_cast.h"
#include "engine/engine_fixture.h"

namespace cumulo_test {
namespace {

// The composition the cache stands for, parent first, with nothing cached.
struct Uncached {
    // World values worked out from local ones alone. Each part composes by itself: positions and
    // rotations add and scales multiply, so a parent's rotation or scale doesn't move its
    // children.
    eng::Vec3 position;
    float rotation;
    eng::Vec2 scale;
};
// The recursion goes up to the root and combines on the way back down, as ((root + mid) + leaf).
// Float addition gives other low bits when grouped differently, so the bitwise comparison depends
// on this order.
Uncached compose(const eng::GameObject& o) {
    if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
    Uncached p = compose(*o.parent());
    return {p.position + o.localPosition(),
            p.rotation + o.localRotation(),
            {p.scale.x * o.localScale().x, p.scale.y * o.localScale().y}};
}

// Comparing bits tells -0 from 0, which the float comparison treats as equal, and allows no
// rounding difference at all.
std::uint32_t bits(float f) { return eng::bitCast<std::uint32_t>(f); }

// The expected values come from local getters only, so working them out doesn't refresh the world
// cache that is read next.
void expectFresh(const eng::GameObject& o, const std::string& where) {
    Uncached want = compose(o);
    eng::Vec3 p = o.position();
    eng::Vec2 s = o.scale();
    SCOPED_TRACE(where + ": " + o.name);
    EXPECT_EQ(bits(p.x), bits(want.position.x));
    EXPECT_EQ(bits(p.y), bits(want.position.y));
    EXPECT_EQ(bits(p.z), bits(want.position.z));
    EXPECT_EQ(bits(o.rotation()), bits(want.rotation));
    EXPECT_EQ(bits(s.x), bits(want.scale.x));
    EXPECT_EQ(bits(s.y), bits(want.scale.y));
}

// Root > Mid > Leaf, and a second root Other with a child OtherKid. Values
// with fractions, so a missed parent shows in the low bits too.
struct Tree {
    eng::GameObject *root, *mid, *leaf, *other, *otherKid;
    // Lists parents before children, so reading in this order refreshes from the top down. After a
    // destroy, several entries may be the same object.
    std::vector<eng::GameObject*> all() const { return {root, mid, leaf, other, otherKid}; }
};

struct MutationCase {
    // Held as a std::string because the generator below hands it out as the test name.
    std::string name;
    // Runs twice in each test, so it must also work on the tree its first run left behind. The
    // rows that change parents therefore switch back and forth.
    std::function<void(Tree&, eng::Engine&)> change;
};

void PrintTo(const MutationCase& c, std::ostream* os) { *os << c.name; }

class TransformCacheTest : public EngineTest, public ::testing::WithParamInterface<MutationCase> {
protected:
    Tree build() {
        Tree t;
        t.root = scene().create("Root");
        t.mid = scene().create("Mid", t.root);
        t.leaf = scene().create("Leaf", t.mid);
        t.other = scene().create("Other");
        t.otherKid = scene().create("OtherKid", t.other);
        // Values such as 0.3 and 10.1 have no exact binary form, so sums made in another order or
        // from an old parent differ in their bits.
        t.root->setLocalPosition({0.3f, 10.1f, 0.7f});
        t.root->setLocalRotation(12.5f);
        t.root->setLocalScale({1.5f, 0.75f});
        t.mid->setLocalPosition({-1.1f, 2.2f, 0});
        t.mid->setLocalRotation(-3.3f);
        // The negative factor makes the sign of the world scale depend on this object as well as
        // on its parent.
        t.mid->setLocalScale({2.0f, -1.25f});
        t.leaf->setLocalPosition({0.05f, -0.6f, 0.1f});
        t.leaf->setLocalScale({0.9f, 1.1f});
        t.other->setLocalPosition({7.7f, -4.4f, 0});
        t.otherKid->setLocalPosition({0.01f, 0.02f, 0});
        return t;
    }
    // Fills each object's cache before the change. With cold caches everything would be computed
    // anew, and a missed invalidation would go unseen.
    void readAll(const Tree& t) {
        for (auto* o : t.all()) {
            (void)o->position();
            (void)o->rotation();
            (void)o->scale();
        }
    }
};

TEST_P(TransformCacheTest, WorldValuesFollowEveryChange) {
    Tree t = build();
    step();
    readAll(t);
    GetParam().change(t, engine);
    // Checks all five objects, including those the change shouldn't touch.
    for (auto* o : t.all()) expectFresh(*o, "after the change");
    // Again with only the deepest object read first: its recompute must not
    // leave a stale ancestor behind for the others.
    GetParam().change(t, engine);
    (void)t.leaf->position();
    for (auto* o : t.all()) expectFresh(*o, "after a second change");
}

INSTANTIATE_TEST_SUITE_P(
    Mutations, TransformCacheTest,
    ::testing::Values(
        MutationCase{"MoveRoot",
                     [](Tree& t, eng::Engine&) {
                         t.root->setLocalPosition(t.root->localPosition() + eng::Vec3{0.1f, -0.3f, 0});
                     }},
        MutationCase{"MoveMiddle",
                     [](Tree& t, eng::Engine&) {
                         t.mid->setLocalPosition(t.mid->localPosition() + eng::Vec3{0.7f, 0.013f, 0});
                     }},
        MutationCase{"MoveLeaf",
                     [](Tree& t, eng::Engine&) {
                         t.leaf->setLocalPosition(t.leaf->localPosition() + eng::Vec3{-0.2f, 0.2f, 0});
                     }},
        MutationCase{"PlaceMiddleInWorld",
                     [](Tree& t, eng::Engine&) {
                         // Takes a world position, from which the local one has to be derived
                         // using the parent. The check then compares the cache with whatever local
                         // value was stored.
                         t.mid->setPosition(t.mid->position() + eng::Vec3{1.25f, 3.5f, 0});
                     }},
        MutationCase{"RotateRoot",
                     [](Tree& t, eng::Engine&) { t.root->setLocalRotation(t.root->localRotation() + 33.3f); }},
        MutationCase{"TurnLeafInWorld",
                     [](Tree& t, eng::Engine&) { t.leaf->setRotation(t.leaf->rotation() + 90.1f); }},
        MutationCase{"ScaleRoot",
                     [](Tree& t, eng::Engine&) { t.root->setLocalScale(t.root->localScale() * 1.1f); }},
        MutationCase{"ScaleMiddle",
                     [](Tree& t, eng::Engine&) {
                         // Turns the sign of y on each run, from -1.25 to 0.625 and then to
                         // -0.3125, while x keeps its value.
                         t.mid->setLocalScale({t.mid->localScale().x, t.mid->localScale().y * -0.5f});
                     }},
        MutationCase{
            "ReparentLeafKeepingWorld",
            [](Tree& t, eng::Engine&) { t.leaf->setParent(t.leaf->parent() == t.other ? t.mid : t.other); }},
        MutationCase{"ReparentLeafKeepingLocal",
                     [](Tree& t, eng::Engine&) {
                         // Goes to Other on the first run and back to Mid on the second, so a
                         // cache that still leans on the former parent is caught both ways.
                         t.leaf->setParent(t.leaf->parent() == t.other ? t.mid : t.other, false);
                     }},
        MutationCase{"MiddleBecomesRoot",
                     [](Tree& t, eng::Engine&) { t.mid->setParent(t.mid->parent() ? nullptr : t.root, false); }},
        MutationCase{
            "SecondTreeHangsUnderLeaf",
            [](Tree& t, eng::Engine&) { t.other->setParent(t.other->parent() ? nullptr : t.leaf, false); }},
        MutationCase{"MoveThenReparentInOneGo",
                     [](Tree& t, eng::Engine&) {
                         t.other->setLocalPosition(t.other->localPosition() + eng::Vec3{0, 1, 0});
                         // On the first run OtherKid hangs under Leaf before Mid moves, so the
                         // next line's change has to reach it through its new chain of parents.
                         // The second run takes it out again.
                         t.otherKid->setParent(t.otherKid->parent() == t.other ? t.leaf : t.other, false);
                         t.mid->setLocalPosition(t.mid->localPosition() + eng::Vec3{0, 0.5f, 0});
                     }},
        MutationCase{"DestroyMiddle",
                     [](Tree& t, eng::Engine& e) {
                         // False on the second run, because the first one has pointed mid at root;
                         // without the test, that run would destroy the root.
                         if (t.mid != t.root) {
                             t.otherKid->setParent(t.leaf, false);  // goes with it
                             t.mid->destroy();
                             // The destroy lands at the end of a frame, so the objects are gone
                             // only after this step.
                             e.step(1.0 / 60.0);
                             // The old pointers would dangle from here on, and both the checks and
                             // the second run read through them.
                             t.mid = t.leaf = t.otherKid = t.root;  // only the survivors are read
                         }
                         // Outside the condition, so each run still has a change to follow.
                         t.root->setLocalPosition(t.root->localPosition() + eng::Vec3{0, 0.25f, 0});
                     }}),
    [](const ::testing::TestParamInfo<MutationCase>& i) { return i.param.name; });

TEST_F(EngineTest, AnimatorWritesReachTheCache) {
    // The animator writes the locals from inside the frame; children follow.
    eng::GameObject* holder = scene().create("Holder");
    eng::GameObject* kid = scene().create("Kid", holder);
    kid->setLocalPosition({0.5f, 0.25f, 0});
    auto* anim = holder->add<eng::Animator>();
    eng::Animator::Clip clip;
    // Three tracks write position, rotation and scale on the holder, so each kind of cached value
    // changes while the clip plays.
    clip.tracks.push_back({eng::Animator::Prop::OffsetY, 0, 3, 0, 1, true});
    clip.tracks.push_back({eng::Animator::Prop::ScaleX, 1, 2, 0, 1});
    clip.tracks.push_back({eng::Animator::Prop::Rotation, 0, 45, 0, 1});
    anim->clips["Go"] = clip;
    step();
    // The trigger has the same name as the clip's key in the map, which is how this clip gets
    // played.
    anim->setTrigger("Go");
    // At 60 frames a second, 70 frames carry the clip past its end, so frames in motion and at
    // rest are both checked.
    for (int f = 0; f < 70; ++f) {
        step();
        expectFresh(*holder, "frame " + std::to_string(f));
        // The kid's own values stay as they were, so its world values are right only if each write
        // to the holder also invalidates what lies below.
        expectFresh(*kid, "frame " + std::to_string(f));
    }
    // The holder ends at an x scale of 2 and the kid's own is untouched, so this shows that the
    // clip really ran; the checks above would also pass with nothing moving.
    EXPECT_FLOAT_EQ(kid->scale().x, 2.0f);
}

TEST_F(EngineTest, TemplateCopyComposesUnderItsNewParent) {
    eng::Template t("Shooter");
    eng::GameObject* barrel = t.create("Barrel");
    barrel->setLocalPosition({0, 1.5f, 0});
    barrel->setLocalRotation(180);
    (void)barrel->position();  // warm the template's own cache
    eng::GameObject* holder = scene().create("Holder");
    holder->setLocalPosition({2, 3, 0});
    holder->setLocalScale({2, 2});
    // The template's barrel has a warm cache at this point. If the copy took it over as valid, the
    // child would show its place in the template instead of one under the holder.
    eng::GameObject* copy = scene().instantiate(t, {1, 1, 0}, 30, holder);
    eng::GameObject* copied = copy->child("Barrel");
    ASSERT_NE(copied, nullptr);
    expectFresh(*copy, "copy");
    expectFresh(*copied, "copied child");
    // The checks just made have filled the copies' caches, so this move has to reach down two
    // levels, through the copy to its child.
    holder->setLocalPosition({-2, 0.5f, 0});
    expectFresh(*copied, "after the holder moved");
    EXPECT_EQ(barrel->position(), (eng::Vec3{0, 1.5f, 0})) << "the template stays where it was";
}

TEST_F(EngineTest, WritingTheOtherZeroIsAChange) {
    // -0 and 0 compare equal but are not the same value to compose with.
    eng::GameObject* o = scene().create("O");
    o->setLocalPosition({0, 0, 0});
    (void)o->position();
    // A setter that skips the write when old and new compare equal would miss this one and leave
    // the cached +0 in place.
    o->setLocalPosition({-0.0f, 0, 0});
    // The object has no parent, so its local value is passed on as it is. Adding it to a parent at
    // +0 would give +0 and lose the sign.
    EXPECT_TRUE(std::signbit(o->position().x));
    o->setLocalRotation(-0.0f);
    EXPECT_TRUE(std::signbit(o->rotation()));
}

}  // namespace
}  // namespace cumulo_test
