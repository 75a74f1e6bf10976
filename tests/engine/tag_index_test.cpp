// Tag lookups come from an index; after every kind of change to the tree they
// must give what a walk of the active tree gives, in the walk's order.
#include <gmock/gmock.h>

#include "engine/engine_fixture.h"

namespace cumulo_test {
namespace {

// The lookup as a plain pre-order walk of active objects.
std::vector<eng::GameObject*> walked(const eng::Scene& s, const std::string& tag) {
    // Recomputes the answer from the tree on every call and keeps nothing between calls, so it
    // can't go stale along with the index it is compared with.
    std::vector<eng::GameObject*> out;
    // A lambda can't name itself, so it receives itself as its first argument and passes itself on
    // at each level.
    auto visit = [&](auto&& self, eng::GameObject& o) -> void {
        // Returning here cuts off the whole subtree: nothing below an inactive object can be
        // active in the hierarchy.
        if (!o.activeInHierarchy()) return;
        // Hidden is tested per object, without a return, so a hidden object drops out while its
        // children are still visited. The object is added before its children, which gives the
        // pre-order the index must match.
        if (!o.hidden && o.tag == tag) out.push_back(&o);
        for (auto& ch : o.children()) self(self, *ch);
    };
    for (auto& r : s.roots()) visit(visit, *r);
    return out;
}

// A tree with tagged objects at several depths:
//   A(Malo) [ A1(Malo), A2(Coin) [ A2a(Malo) ] ], B(Coin) [ B1(Malo) ], C(Malo)
struct Tree {
    // As built, a walk gives A, A1, A2a, B1, C for Malo and A2, B for Coin. The matches sit at
    // different depths, so an index that listed objects by creation or by level after a move would
    // show a wrong order.
    eng::GameObject *a, *a1, *a2, *a2a, *b, *b1, *c;
    explicit Tree(eng::Scene& s) {
        a = s.create("A");
        a->tag = "Malo";
        a1 = s.create("A1", a);
        a1->tag = "Malo";
        a2 = s.create("A2", a);
        a2->tag = "Coin";
        a2a = s.create("A2a", a2);
        a2a->tag = "Malo";
        b = s.create("B");
        b->tag = "Coin";
        b1 = s.create("B1", b);
        b1->tag = "Malo";
        c = s.create("C");
        c->tag = "Malo";
    }
};

// One row of the test table. The change gets the scene, the tree built above and a template, and
// uses whichever it needs; the expected result isn't stored, because the walk supplies it.
struct Mutation {
    const char* name;
    std::function<void(eng::Scene&, Tree&, eng::Template&)> change;
    bool step = false;  // destroys land at the end of a frame
};

class TagIndexTest : public EngineTest, public ::testing::WithParamInterface<Mutation> {};

// Compares all three lookup forms with the walk after each change. The lists are compared as
// vectors of pointers, so order and duplicates count as well as membership.
TEST_P(TagIndexTest, MatchesTheWalkAfterTheChange) {
    Tree t(scene());
    eng::Template tpl("Copia");
    tpl.root()->tag = "Malo";
    // With the root, each copy of this template adds two Malo objects and one Coin object, so a
    // copy has to reach two tag lists at once.
    tpl.create("Hijo")->tag = "Malo";
    tpl.create("Moneda")->tag = "Coin";
    scene().begin();
    // Built first, so the change has to reach an index already in use.
    for (const char* tag : {"Malo", "Coin", "Nuevo", ""})
        ASSERT_EQ(scene().findAllWithTag(tag), walked(scene(), tag));

    GetParam().change(scene(), t, tpl);
    // Rows without the flag are checked at once, in the same frame as the change, so an index
    // refreshed just at frame ends would fail them.
    if (GetParam().step) step();

    for (const char* tag : {"Malo", "Coin", "Nuevo", ""}) {
        SCOPED_TRACE(tag);
        // Taken after the change and once per tag, so the list that lost an object is checked as
        // well as the one that gained it.
        auto expect = walked(scene(), tag);
        EXPECT_EQ(scene().findAllWithTag(tag), expect);
        // The single lookup must agree with the head of the list, and give null when no active,
        // visible object has the tag.
        EXPECT_EQ(scene().findWithTag(tag), expect.empty() ? nullptr : expect.front());
        std::vector<eng::GameObject*> visited;
        scene().forEachWithTag(tag, [&](eng::GameObject& o) { visited.push_back(&o); });
        EXPECT_EQ(visited, expect);
    }
}

const Mutation kMutations[] = {
    {"Nothing", [](eng::Scene&, Tree&, eng::Template&) {}},
    {"DeactivateLeaf", [](eng::Scene&, Tree& t, eng::Template&) { t.a1->setActive(false); }},
    {"DeactivateSubtree", [](eng::Scene&, Tree& t, eng::Template&) { t.a->setActive(false); }},
    {"Reactivate",
     [](eng::Scene&, Tree& t, eng::Template&) {
         // Off and on again with no lookup in between: the index must end up right although nobody
         // saw the middle state.
         t.a2->setActive(false);
         t.a2->setActive(true);
     }},
    {"DeactivateThenQueryThenReactivate",
     [](eng::Scene& s, Tree& t, eng::Template&) {
         // The lookup between the two switches makes the index settle without B1, so the second
         // switch has to bring B1 back at its old place before C.
         t.b->setActive(false);
         EXPECT_EQ(s.findAllWithTag("Malo"), walked(s, "Malo"));
         t.b->setActive(true);
     }},
    {"Hide", [](eng::Scene&, Tree& t, eng::Template&) { t.c->hidden = true; }},
    {"HideParentKeepsChild", [](eng::Scene&, Tree& t, eng::Template&) { t.a2->hidden = true; }},
    {"TagGained", [](eng::Scene&, Tree& t, eng::Template&) { t.b->tag = "Malo"; }},
    {"TagLost", [](eng::Scene&, Tree& t, eng::Template&) { t.a1->tag = "Coin"; }},
    {"TagToNewAndEmpty",
     [](eng::Scene&, Tree& t, eng::Template&) {
         // The setup has already looked up this tag and found nobody, so an empty result
         // remembered from then must give way to A.
         t.a->tag = "Nuevo";
         t.c->tag = "";
     }},
    {"TagCopiedFromAnother", [](eng::Scene&, Tree& t, eng::Template&) { t.b1->tag = t.a2->tag; }},
    {"CreateUnderParent", [](eng::Scene& s, Tree& t, eng::Template&) { s.create("N", t.a)->tag = "Malo"; }},
    {"CreateRoot", [](eng::Scene& s, Tree&, eng::Template&) { s.create("N")->tag = "Malo"; }},
    {"CopyAsRoot",
     [](eng::Scene& s, Tree&, eng::Template& tpl) {
         s.instantiate(tpl, {0, 0, 0});
     }},
    {"CopyUnderParent",
     [](eng::Scene& s, Tree& t, eng::Template& tpl) {
         // The copy lands in the middle of the order, not at its end: Malo should now give A, A1,
         // the copy, its Hijo, A2a, B1, C.
         s.instantiate(tpl, {0, 0, 0}, 0, t.a1);
     }},
    {"CopyThenRetag",
     [](eng::Scene& s, Tree& t, eng::Template& tpl) {
         eng::GameObject* o = s.instantiate(tpl, {0, 0, 0}, 0, t.b);
         // Looks up before the retag, so the copy is already listed under Malo when its tag
         // changes.
         EXPECT_EQ(s.findAllWithTag("Malo"), walked(s, "Malo"));
         o->tag = "Coin";
     }},
    {"DestroyLeaf", [](eng::Scene&, Tree& t, eng::Template&) { t.a2a->destroy(); }, true},
    {"DestroySubtree", [](eng::Scene&, Tree& t, eng::Template&) { t.a->destroy(); }, true},
    {"DestroyRoot", [](eng::Scene&, Tree& t, eng::Template&) { t.c->destroy(); }, true},
    {"DestroyPendingStillFound", [](eng::Scene&, Tree& t, eng::Template&) { t.b1->destroy(); }},
    {"ReparentEarlier", [](eng::Scene&, Tree& t, eng::Template&) { t.b1->setParent(t.a1); }},
    {"ReparentToRoot", [](eng::Scene&, Tree& t, eng::Template&) { t.a1->setParent(nullptr); }},
    {"ReparentUnderInactive",
     [](eng::Scene&, Tree& t, eng::Template&) {
         // The new parent is already inactive, so A2 and A2a must leave the lists through the move
         // alone, with no setActive call on them. Malo is left with A, A1, C.
         t.b->setActive(false);
         t.a2->setParent(t.b);
     }},
    {"RootMovedUnder", [](eng::Scene&, Tree& t, eng::Template&) { t.c->setParent(t.a2a); }},
};

// The row name becomes the end of the test name, so names must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Mutations, TagIndexTest, ::testing::ValuesIn(kMutations),
                         [](const auto& info) { return std::string(info.param.name); });

// A hook that looks up the tag while the change is still going on sees the
// tree as it stands.
TEST_F(TagIndexTest, LookupsInsideHooksSeeTheTreeAsItStands) {
    eng::GameObject* a = scene().create("A");
    a->tag = "Malo";
    eng::GameObject* b = scene().create("B", a);
    b->tag = "Malo";
    std::vector<std::vector<eng::GameObject*>> seen;
    // The recorder sits on the child, while the changes below are made to the parent, so the hooks
    // run as part of a change spreading down the tree.
    Recorder* r = record(b, "b");
    r->actions["deactivated"] = [&](Recorder&) { seen.push_back(scene().findAllWithTag("Malo")); };
    r->actions["destroyed"] = [&](Recorder&) { seen.push_back(scene().findAllWithTag("Malo")); };
    scene().begin();
    // Fills the index with both objects first; otherwise the hooks could pass by finding an index
    // that had not been built.
    ASSERT_EQ(scene().findAllWithTag("Malo").size(), 2u);
    a->setActive(false);
    a->setActive(true);
    a->destroy();
    step();
    EXPECT_THAT(scene().findAllWithTag("Malo"), ::testing::IsEmpty());
    // One lookup comes from setActive(false), and two more from the destroy, which runs
    // deactivated and then destroyed. The count also guards the loop below, which would pass on an
    // empty list.
    ASSERT_EQ(seen.size(), 3u);
    for (auto& s : seen) EXPECT_THAT(s, ::testing::IsEmpty());
}

}  // namespace
}  // namespace cumulo_test
