// Template copies and scene lookups.
#include <gmock/gmock.h>

#include "engine/engine_fixture.h"

namespace cumulo_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A behaviour whose fields point at other objects and components.
class Linker : public eng::Cloneable<Linker, eng::Behaviour> {
public:
    // The three kinds a copy must tell apart: the template's own root, an object deeper in the
    // template, and an object of the scene that is no part of it.
    eng::ObjRef self, inner, outer;
    eng::CompRef<Recorder> innerComp, outerComp;
    // References inside a container need the same remapping as plain fields, so the list mixes one
    // inner and one outer object.
    std::vector<eng::ObjRef> list;
    int value = 0;
};

class TemplateTest : public EngineTest {
protected:
    // Builds Enemy > Gun > Barrel as a template next to a live Player in the scene. The Linker on
    // the root then points both into the template and out to the player, and the tests read those
    // pointers back from copies.
    TemplateTest() : tpl("Enemy") {
        player = scene().create("Player");
        playerRec = record(player, "Player");
        gun = tpl.create("Gun");
        barrel = tpl.create("Barrel", gun);
        gunRec = record(gun, "Gun");
        linker = tpl.root()->add<Linker>();
        linker->self = eng::ObjRef(tpl.root());
        linker->inner = eng::ObjRef(barrel);
        linker->outer = eng::ObjRef(player);
        linker->innerComp = eng::CompRef<Recorder>(gunRec);
        linker->outerComp = eng::CompRef<Recorder>(playerRec);
        linker->list = {eng::ObjRef(gun), eng::ObjRef(player)};
        // Lets the player's first hooks run and then empties the log, so a test that reads the log
        // sees just what it caused itself.
        step();
        take();
    }

    eng::Template tpl;
    eng::GameObject* player;
    Recorder* playerRec;
    eng::GameObject *gun, *barrel;
    Recorder* gunRec;
    Linker* linker;
};

// A reference into the template must become one to the matching object in the copy, and a
// reference out of it must stay as it was. Sharing the old inner pointers would let a copy act on
// the template.
TEST_F(TemplateTest, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
    eng::GameObject* copy = scene().instantiate(tpl, {0, 5, 0});
    auto* l = copy->get<Linker>();
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l, linker);
    // Gun and Barrel are looked up by name in the copy, giving an expected target that doesn't
    // depend on the remapping under test.
    eng::GameObject* copyGun = copy->child("Gun");
    ASSERT_NE(copyGun, nullptr);
    ASSERT_NE(copyGun, gun);
    eng::GameObject* copyBarrel = copyGun->child("Barrel");

    EXPECT_EQ(l->self.get(), copy);
    EXPECT_EQ(l->inner.get(), copyBarrel);
    EXPECT_EQ(l->outer.get(), player);
    // A component reference is remapped in two respects: to the copied object, and to the
    // component of that type on it.
    EXPECT_EQ(l->innerComp.get(), copyGun->get<Recorder>());
    EXPECT_NE(l->innerComp.get(), gunRec);
    EXPECT_EQ(l->outerComp.get(), playerRec);
    ASSERT_EQ(l->list.size(), 2u);
    EXPECT_EQ(l->list[0].get(), copyGun);
    EXPECT_EQ(l->list[1].get(), player);

    // The template itself is untouched.
    EXPECT_EQ(linker->self.get(), tpl.root());
    // Remapping must write to the new Linker alone. Had it changed the template's fields, the next
    // copy would point into the first one.
    EXPECT_EQ(linker->inner.get(), barrel);
    EXPECT_EQ(linker->innerComp.get(), gunRec);
}

// Two copies made in a row must not share targets, which would happen if the mapping from template
// object to copy outlived one instantiate call.
TEST_F(TemplateTest, EveryCopyPointsAtItsOwnObjects) {
    eng::GameObject* a = scene().instantiate(tpl, {});
    eng::GameObject* b = scene().instantiate(tpl, {});
    EXPECT_EQ(a->get<Linker>()->inner.get(), a->findDescendant("Barrel"));
    EXPECT_EQ(b->get<Linker>()->inner.get(), b->findDescendant("Barrel"));
    EXPECT_NE(a->findDescendant("Barrel"), b->findDescendant("Barrel"));

    // Destroying one copy leaves the other's references alive.
    a->destroy();
    // Destruction lands at the end of the frame, so without this step the references would be
    // tested while the first copy still existed.
    step();
    EXPECT_TRUE(b->get<Linker>()->inner);
    EXPECT_TRUE(b->get<Linker>()->innerComp);
}

// A copy takes the template's values at the moment it is made: the first keeps 7 although the
// template then goes to 9, and the second starts with 9.
TEST_F(TemplateTest, FieldsWrittenIntoTemplateAreInherited) {
    linker->value = 7;
    tpl.root()->tag = "Bad";
    barrel->setLocalPosition({0, 1, 0});
    eng::GameObject* first = scene().instantiate(tpl, {});
    linker->value = 9;
    eng::GameObject* second = scene().instantiate(tpl, {});
    EXPECT_EQ(first->get<Linker>()->value, 7);
    EXPECT_EQ(second->get<Linker>()->value, 9);
    EXPECT_EQ(first->tag, "Bad");
    EXPECT_EQ(first->findDescendant("Barrel")->localPosition(), (eng::Vec3{0, 1, 0}));
    first->get<Linker>()->value = 1;
    EXPECT_EQ(linker->value, 9) << "writing a copy does not write the template";
}

TEST_F(TemplateTest, CopyPlacedUnderParentAndInactiveChildrenStayInactive) {
    // Switched off in the template, before any copy exists, so the copy has to be born with the
    // child inactive.
    gun->setActive(false);
    eng::GameObject* copy = scene().instantiate(tpl, {3, 4, 0}, 0, player);
    EXPECT_EQ(copy->parent(), player);
    EXPECT_EQ(copy->position(), (eng::Vec3{3, 4, 0}));
    eng::GameObject* copyGun = copy->child("Gun");
    EXPECT_FALSE(copyGun->activeSelf());
    EXPECT_FALSE(copyGun->activeInHierarchy());
    EXPECT_THAT(take(), IsEmpty()) << "an inactive child runs no hooks";
    // Created is put off until the first activation, so both hooks run here, in this order, and
    // not at instantiate.
    copyGun->setActive(true);
    EXPECT_THAT(take(), ElementsAre("Gun.created", "Gun.activated"));
}

// Template objects carry names and tags like scene objects do, yet the lookups must give nothing
// until a copy exists, and then the copy.
TEST_F(TemplateTest, TemplateObjectsAreNeverFound) {
    tpl.root()->tag = "Bad";
    EXPECT_EQ(scene().findAnyByName("Enemy"), nullptr);
    EXPECT_EQ(scene().findAnyByName("Gun"), nullptr);
    EXPECT_EQ(scene().find("Barrel"), nullptr);
    EXPECT_EQ(scene().findWithTag("Bad"), nullptr);
    EXPECT_THAT(scene().findAllWithTag("Bad"), IsEmpty());

    eng::GameObject* copy = scene().instantiate(tpl, {});
    EXPECT_EQ(scene().findAnyByName("Enemy"), copy);
    EXPECT_EQ(scene().find("Gun"), copy->child("Gun"));
    // Gun and Barrel were given no such tag, so the copy's root is the one match, and the
    // template's root must not appear beside it.
    EXPECT_THAT(scene().findAllWithTag("Bad"), ElementsAre(copy));
}

// ---- lookups ---------------------------------------------------------------

struct LookupCase {
    // Also the name of the object to look for, so one string serves as the lookup key and as the
    // test's name.
    const char* name;
    bool byAnyName;  // findAnyByName
    bool byName;     // find
    bool byTag;      // among findAllWithTag
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class LookupTest : public EngineTest, public ::testing::WithParamInterface<LookupCase> {
protected:
    // Every object gets the same tag, so whether one is in the tag list depends on its state
    // alone.
    LookupTest() {
        auto make = [&](const char* n, eng::GameObject* parent) {
            eng::GameObject* o = scene().create(n, parent);
            o->tag = "T";
            return o;
        };
        make("Active", nullptr);
        make("Off", nullptr)->setActive(false);
        eng::GameObject* offParent = make("OffParent", nullptr);
        make("UnderOff", offParent);
        // Switched off after the child was made. UnderOff itself was never switched off, so it
        // tests that lookups go by the state of the whole chain of parents.
        offParent->setActive(false);
        eng::GameObject* onParent = make("OnParent", nullptr);
        make("Nested", onParent);
        make("Hidden", nullptr)->hidden = true;
        step();
    }
};

// In the table, findAnyByName also reaches inactive objects, while find and the tag lookup want
// them active; a hidden object is reached by none of the three.
TEST_P(LookupTest, FindsWhatItShould) {
    const LookupCase& c = GetParam();
    // The null check lets a failed lookup count as false, so the Missing row needs no branch of
    // its own.
    auto named = [&](eng::GameObject* o) { return o && o->name == c.name; };
    EXPECT_EQ(named(scene().findAnyByName(c.name)), c.byAnyName);
    EXPECT_EQ(named(scene().find(c.name)), c.byName);
    auto all = scene().findAllWithTag("T");
    // Exactly one match counts as found, so an object listed twice would fail its row too.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), named) == 1, c.byTag);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, LookupTest,
    ::testing::Values(LookupCase{"Active", true, true, true}, LookupCase{"Off", true, false, false},
                      LookupCase{"OffParent", true, false, false}, LookupCase{"UnderOff", true, false, false},
                      LookupCase{"OnParent", true, true, true}, LookupCase{"Nested", true, true, true},
                      LookupCase{"Hidden", false, false, false}, LookupCase{"Missing", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the order as well as the filter: once Active is off, the search must pass over Off,
// OffParent and UnderOff and stop at OnParent.
TEST_F(LookupTest, FindWithTagSkipsInactiveAndHidden) {
    eng::GameObject* first = scene().findWithTag("T");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Active");
    scene().findAnyByName("Active")->setActive(false);
    EXPECT_EQ(scene().findWithTag("T")->name, "OnParent");
    EXPECT_EQ(scene().findWithTag("Nope"), nullptr);
}

TEST_F(LookupTest, DestroyedObjectLeavesLookupsAfterTheFrame) {
    eng::GameObject* a = scene().find("Active");
    a->destroy();
    // A pending destroy doesn't hide the object: within the same frame, code can still find it.
    EXPECT_EQ(scene().find("Active"), a);
    step();
    EXPECT_EQ(scene().findAnyByName("Active"), nullptr);
}

}  // namespace
}  // namespace cumulo_test
