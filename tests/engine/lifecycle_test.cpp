// Hook order, activation, destruction and removal of behaviours.
#include <gmock/gmock.h>

#include <functional>
#include <utility>

#include "engine/engine_fixture.h"

namespace cumulo_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using LifecycleTest = EngineTest;

// Follows one object through its whole life. Created, activated and deactivated run inside the
// call that causes them once the scene has begun, while start, frame and the hooks of a destroy
// wait for a step.
TEST_F(LifecycleTest, BuiltSceneObjectMeetsHooksInOrder) {
    eng::GameObject* a = scene().create("A");
    record(a, "A");
    EXPECT_THAT(take(), IsEmpty()) << "no hooks while the scene is being built";

    // Runs created and activated only; start is left to the first step.
    scene().begin();
    EXPECT_THAT(take(), ElementsAre("A.created", "A.activated"));

    step();
    EXPECT_THAT(take(), ElementsAre("A.start", "A.frame"));
    step();
    EXPECT_THAT(take(), ElementsAre("A.frame"));

    // The log is read before the next step, which shows that the hook ran inside setActive.
    a->setActive(false);
    EXPECT_THAT(take(), ElementsAre("A.deactivated"));
    step();
    EXPECT_THAT(take(), IsEmpty());

    a->setActive(true);
    EXPECT_THAT(take(), ElementsAre("A.activated")) << "created runs once only";
    step();
    EXPECT_THAT(take(), ElementsAre("A.frame")) << "start runs once only";

    a->destroy();
    EXPECT_THAT(take(), IsEmpty()) << "destroy is deferred to the end of the frame";
    step();
    // An object marked for destruction still gets its frame hook in that last frame, and is
    // deactivated before it is destroyed.
    EXPECT_THAT(take(), ElementsAre("A.frame", "A.deactivated", "A.destroyed"));
    step();
    EXPECT_THAT(take(), IsEmpty());
}

// An object that has never been active has not even been created as far as its hooks go: begin()
// and a step pass it by, and the first activation runs both hooks at once.
TEST_F(LifecycleTest, ObjectInactiveAtBeginIsCreatedWhenFirstActivated) {
    eng::GameObject* a = scene().create("A");
    record(a, "A");
    a->setActive(false);
    scene().begin();
    step();
    EXPECT_THAT(take(), IsEmpty());
    a->setActive(true);
    EXPECT_THAT(take(), ElementsAre("A.created", "A.activated"));
    step();
    EXPECT_THAT(take(), ElementsAre("A.start", "A.frame"));
}

// Start hooks are looked for only after something may have readied one; each
// way of readying one, after idle frames, still starts it on the next step.
TEST_F(LifecycleTest, StartsAfterIdleFramesWhicheverWayTheBehaviourIsReadied) {
    eng::GameObject* parent = scene().create("P");
    eng::GameObject* child = scene().create("C", parent);
    record(child, "C");
    parent->setActive(false);
    eng::GameObject* a = scene().create("A");
    Recorder* ra = record(a, "A");
    scene().begin();
    // Uses up A's start and then idles, so nothing is waiting to start when the cases below begin.
    // C has met no hook yet, as its parent was off.
    step(3);
    take();

    parent->setActive(true);  // readied by a parent's activation
    // Two frames, to show that start comes in the first and is not repeated. C precedes A because
    // it was created first.
    step(2);
    EXPECT_THAT(take(),
                ElementsAre("C.created", "C.activated", "C.start", "C.frame", "A.frame", "C.frame", "A.frame"));
    parent->setActive(false);
    take();

    // Readied from inside a frame hook, by a behaviour added to a live object.
    bool added = false;
    ra->actions["frame"] = [&](Recorder&) {
        // Added while the frame walk is under way: B is created at once, but its start and first
        // frame wait for the next step. The flag keeps later frames from adding more.
        if (!added) record(a, "B");
        added = true;
    };
    step(2);
    EXPECT_THAT(take(), ElementsAre("A.frame", "B.created", "B.activated", "B.start", "A.frame", "B.frame"));

    // Activated and deactivated between steps: no start; activated later: a start.
    eng::GameObject* d = scene().create("D");
    d->setActive(false);
    record(d, "D");
    step();
    take();
    d->setActive(true);
    // The start readied one line above must now be skipped without being used up, as the later
    // activation still expects it. Created, on the other hand, has already run and does not
    // return.
    d->setActive(false);
    step(2);
    EXPECT_THAT(take(), ElementsAre("D.created", "D.activated", "D.deactivated", "A.frame", "B.frame", "A.frame",
                                    "B.frame"));
    d->setActive(true);
    step();
    EXPECT_THAT(take(), ElementsAre("D.activated", "D.start", "A.frame", "B.frame", "D.frame"));
}

TEST_F(LifecycleTest, TemplateCopyRunsCreatedInsideInstantiateAndStartsNextStep) {
    step();  // the scene is live
    eng::Template t("Coin");
    record(t.root(), "C");
    EXPECT_THAT(take(), IsEmpty()) << "a template runs no hooks";

    eng::GameObject* copy = scene().instantiate(t, {1, 2, 0});
    // No step lies between the instantiate and this check, so both hooks must have run before the
    // call returned.
    EXPECT_THAT(take(), ElementsAre("C.created", "C.activated"));
    EXPECT_EQ(copy->position(), (eng::Vec3{1, 2, 0}));

    step();
    EXPECT_THAT(take(), ElementsAre("C.start", "C.frame"));
}

TEST_F(LifecycleTest, CopyMadeDuringFrameStartsOnTheNextFrame) {
    eng::Template t("Coin");
    record(t.root(), "C");
    eng::GameObject* spawner = scene().create("S");
    bool spawned = false;
    record(spawner, "S")->actions["frame"] = [&](Recorder&) {
        // The hook fires in each frame; without this the second step would make another copy.
        if (spawned) return;
        spawned = true;
        scene().instantiate(t, {});
        // Written straight to the log once instantiate has returned, to mark that the copy's hooks
        // came before this point.
        log.push_back("instantiated");
    };
    // Nobody called begin(), so this first step runs the scene's start-up itself before start and
    // frame.
    step();
    EXPECT_THAT(take(), ElementsAre("S.created", "S.activated", "S.start", "S.frame", "C.created", "C.activated",
                                    "instantiated"));
    step();
    EXPECT_THAT(take(), ElementsAre("C.start", "S.frame", "C.frame"));
}

TEST_F(LifecycleTest, BehaviourAddedToLiveObjectIsCreatedAtOnce) {
    // Stepping the empty scene makes it live; without this, the hooks would wait as they do while
    // a scene is being built.
    step();
    eng::GameObject* a = scene().create("A");
    record(a, "A");
    EXPECT_THAT(take(), ElementsAre("A.created", "A.activated"));
    step();
    EXPECT_THAT(take(), ElementsAre("A.start", "A.frame"));
}

// Activity changes and the hooks they must run (none for a change that changes nothing).
struct ActivityCase {
    const char* name;
    bool parentOn, childOn;  // own flags before the change
    bool parentTo, childTo;  // own flags set by the change (parent first)
    std::vector<std::string> expected;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const ActivityCase& c, std::ostream* os) { *os << c.name; }

// Sets up a parent and a child with given own flags, then changes both and compares the hooks.
// What counts is the child's effective state, which is on only while its own flag and its parent's
// are both on.
class ActivityTest : public EngineTest, public ::testing::WithParamInterface<ActivityCase> {};

TEST_P(ActivityTest, RunsExactlyTheExpectedHooks) {
    const ActivityCase& c = GetParam();
    eng::GameObject* p = scene().create("P");
    eng::GameObject* ch = scene().create("C", p);
    record(p, "P");
    record(ch, "C");
    p->setActive(c.parentOn);
    ch->setActive(c.childOn);
    // Lets the starting state settle; the log is then emptied so that the comparison sees the
    // change alone.
    step();
    take();
    // Parent before child, as the expected lists assume. In ChildOffUnderInactiveParent the parent
    // stays off, so turning the child's own flag from on to off changes nothing effective and no
    // hook runs.
    p->setActive(c.parentTo);
    ch->setActive(c.childTo);
    EXPECT_EQ(take(), c.expected);
}

// ParentOnBringsChild expects created as well, because neither object had been active before. In
// ParentOffTakesChild the child's own flag stays on and its hook comes from the parent's change,
// after the parent's own.
INSTANTIATE_TEST_SUITE_P(
    Changes, ActivityTest,
    ::testing::Values(ActivityCase{"ActivateActive", true, true, true, true, {}},
                      ActivityCase{"DeactivateInactive", false, false, false, false, {}},
                      ActivityCase{"ChildOffUnderInactiveParent", false, true, false, false, {}},
                      ActivityCase{"ChildOnUnderInactiveParent", false, false, false, true, {}},
                      ActivityCase{
                          "ParentOffTakesChild", true, true, false, true, {"P.deactivated", "C.deactivated"}},
                      ActivityCase{"ParentOnBringsChild",
                                   false,
                                   true,
                                   true,
                                   true,
                                   {"P.created", "P.activated", "C.created", "C.activated"}},
                      ActivityCase{"ChildOffOnly", true, true, true, false, {"C.deactivated"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, ObjectDeactivatedMidWalkGetsNoFurtherStep) {
    eng::GameObject* a = scene().create("A");
    eng::GameObject* b = scene().create("B");
    // A is walked before B, so B is switched off after its start but before its turn in the same
    // walk. The walk has to look at activity again at each behaviour.
    record(a, "A")->actions["frame"] = [&](Recorder&) { b->setActive(false); };
    record(b, "B");
    step();
    EXPECT_THAT(take(), ElementsAre("A.created", "A.activated", "B.created", "B.activated", "A.start", "B.start",
                                    "A.frame", "B.deactivated"));
}

TEST_F(LifecycleTest, DestroyedObjectReadsNullOnlyAfterTheFrame) {
    eng::GameObject* a = scene().create("A");
    eng::GameObject* b = scene().create("B");
    eng::ObjRef refB(b);
    bool seenDuringFrame = false;
    record(a, "A")->actions["frame"] = [&](Recorder&) {
        if (!refB) return;
        refB->destroy();
        // Read after the destroy call: the handle must still hold, since the object lives until
        // the end of the frame.
        seenDuringFrame = static_cast<bool>(refB);
    };
    step();
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(refB);
    // Lookup by name and the object count must agree with the handle that B is gone.
    EXPECT_EQ(scene().findAnyByName("B"), nullptr);
    EXPECT_EQ(scene().objectCount(), 1u);
}

TEST_F(LifecycleTest, DestroyingParentTakesChildren) {
    eng::GameObject* p = scene().create("P");
    eng::GameObject* c = scene().create("C", p);
    eng::GameObject* g = scene().create("G", c);
    record(p, "P");
    record(c, "C");
    record(g, "G");
    step();
    take();
    eng::ObjRef refC(c), refG(g);
    p->destroy();
    c->destroy();  // also queued: must not run its hooks twice
    EXPECT_TRUE(refC);
    step();
    // The whole family is deactivated, parent first, before the first destroyed hook runs. A
    // destroyed hook can therefore count on its relatives being inactive already.
    EXPECT_THAT(take(), ElementsAre("P.frame", "C.frame", "G.frame", "P.deactivated", "C.deactivated",
                                    "G.deactivated", "P.destroyed", "C.destroyed", "G.destroyed"));
    EXPECT_FALSE(refC);
    EXPECT_FALSE(refG);
    EXPECT_EQ(scene().objectCount(), 0u);
    // The scene's list of behaviours has to be emptied along with its objects, or later walks
    // would reach freed ones.
    EXPECT_TRUE(scene().behaviours().empty());
}

TEST_F(LifecycleTest, DestroyingInactiveObjectRunsOnlyDestroyed) {
    eng::GameObject* a = scene().create("A");
    record(a, "A");
    step();
    a->setActive(false);
    // Drops the deactivated line that setActive has just logged. The destroy must not run that
    // hook a second time.
    take();
    a->destroy();
    step();
    EXPECT_THAT(take(), ElementsAre("A.destroyed"));
}

// Handles made by copying or assigning do not depend on the one they came from: each has to notice
// the object's end by itself.
TEST_F(LifecycleTest, HandleCopiesReadNullOnceTheObjectIsGone) {
    eng::GameObject* a = scene().create("A");
    eng::ObjRef ref(a);
    eng::ObjRef copy(ref);
    eng::ObjRef assigned;
    assigned = ref;
    a->destroy();
    step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(assigned);
    // Copying a handle whose object is gone must give null, not bring back the old pointer.
    eng::ObjRef late(copy);
    EXPECT_EQ(late.get(), nullptr) << "a copy made after the destroy";
    eng::GameObject loose("Loose");  // owned by nothing: no handle can hold it
    EXPECT_EQ(eng::ObjRef(&loose).get(), nullptr);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsScaledSeconds) {
    eng::GameObject* a = scene().create("A");
    eng::ObjRef ref(a);
    step();
    a->destroy(0.5f);
    // 29 frames add up to about 0.483 s, just short of the delay.
    step(29);
    EXPECT_TRUE(ref) << "frame " << frame();
    step();
    EXPECT_FALSE(ref) << "0.5 s at 1/60 s frames is 30 frames";
}

TEST_F(LifecycleTest, DestroyWithDelayIsFrozenByTimeScaleZero) {
    eng::GameObject* a = scene().create("A");
    eng::ObjRef ref(a);
    step();
    a->destroy(0.1f);
    // With a scale of 0 the 60 frames below add no scaled time, so the whole 0.1 s is still to
    // come afterwards: 6 frames of 1/60 s.
    engine.time().timeScale = 0;
    step(60);
    EXPECT_TRUE(ref);
    engine.time().timeScale = 1;
    step(6);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, HookDestroyingAnotherObjectTakesItInTheSameFrame) {
    eng::GameObject* a = scene().create("A");
    eng::GameObject* b = scene().create("B");
    // This runs while the end-of-frame destruction is already under way, so B joins the queue
    // late. The same step has to pick it up and not leave it for the next.
    record(a, "A")->actions["destroyed"] = [&](Recorder&) { b->destroy(); };
    eng::ObjRef refB(b);
    step();
    a->destroy();
    step();
    EXPECT_FALSE(refB);
}

TEST_F(LifecycleTest, RemovingBehaviourKeepsObjectAndOtherBehaviours) {
    eng::GameObject* a = scene().create("A");
    Recorder* r1 = record(a, "R1");
    record(a, "R2");
    step();
    take();
    // Follows the component and not its object, which outlives it here.
    eng::CompRef<Recorder> ref1(r1);
    ASSERT_TRUE(ref1);
    a->remove(r1);
    EXPECT_TRUE(ref1) << "removal is deferred to the end of the frame";
    step();
    // The removed behaviour still takes part in the frame, then gets the same two closing hooks as
    // on a destroy. R2 goes on undisturbed.
    EXPECT_THAT(take(), ElementsAre("R1.frame", "R2.frame", "R1.deactivated", "R1.destroyed"));
    EXPECT_FALSE(ref1);
    EXPECT_EQ(a->components().size(), 1u);
    step();
    EXPECT_THAT(take(), ElementsAre("R2.frame"));
    // The scene's own list must have dropped R1 too, not just the object's.
    EXPECT_EQ(scene().behaviours().size(), 1u);
}

TEST_F(LifecycleTest, RemovingComponentInDestroyHookIsSafe) {
    eng::GameObject* a = scene().create("A");
    eng::Collider* col = a->add<eng::Collider>();
    record(a, "A")->actions["destroyed"] = [&](Recorder& r) {
        r.gameObject()->remove(col);
        // Removes the recorder whose hook is running. The action itself is stored inside that
        // recorder, so it has to stay alive until the hook returns.
        r.gameObject()->remove(&r);
    };
    eng::ObjRef ref(a);
    step();
    a->destroy();
    step();
    // A further frame runs over whatever the removals may have left queued for an object that is
    // already gone.
    step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(scene().colliders().empty());
}

}  // namespace
}  // namespace cumulo_test

namespace cumulo_test {
namespace {

// Logs its late step next to a Recorder's hooks.
class LateRecorder : public eng::Cloneable<LateRecorder, eng::Behaviour> {
public:
    // Has to be set before the first late step, because the hook writes through it without a
    // check.
    Log* log = nullptr;
    std::string label;
    std::function<void()> then;  // runs once, after the next late step
    void onLateFrame() override {
        log->push_back(label + ".late");
        // Emptied before the call, so the action runs once and may itself set a new one.
        if (auto f = std::exchange(then, nullptr)) f();
    }
};

// The late phase comes last, even after the destroyed hooks of the same frame, and reaches just
// those behaviours that are active and have started.
TEST_F(LifecycleTest, LateStepsComeAfterEverythingElseOfTheFrame) {
    auto late = [&](eng::GameObject* o, const std::string& label) {
        o->addWith<LateRecorder>([&](LateRecorder& r) {
            r.log = &log;
            r.label = label;
        });
    };
    eng::GameObject* a = scene().create("A");
    record(a, "A");
    late(a, "A");
    eng::GameObject* gone = scene().create("Gone");
    record(gone, "Gone");
    eng::GameObject* off = scene().create("Off");
    late(off, "Off");
    // Switched off before the scene begins, so "Off.late" must not appear in the lists below.
    off->setActive(false);
    scene().begin();
    step();
    (void)take();
    // Makes the next frame include a destruction, whose hooks must come before "A.late".
    gone->destroy();
    step();
    EXPECT_THAT(take(), ElementsAre("A.frame", "Gone.frame", "Gone.deactivated", "Gone.destroyed", "A.late"));
    // A copy made in this frame's steps has not started: no late step yet.
    a->get<Recorder>()->actions["frame"] = [&](Recorder&) {
        // B is created and activated within A's frame hook, but its start is due in the next step.
        // Without a start it gets no late step.
        eng::GameObject* b = scene().create("B");
        late(b, "B");
    };
    step();
    EXPECT_THAT(take(), ElementsAre("A.frame", "A.late"));
}

// The late phase walks only the behaviours with a late hook of their own; the
// others are dropped from it on the way. Creation order must survive that,
// with additions, destroys and deactivations in between.
TEST_F(LifecycleTest, LateStepsKeepCreationOrderAsTheListChanges) {
    auto late = [&](eng::GameObject* o, const std::string& label) {
        o->addWith<LateRecorder>([&](LateRecorder& r) {
            r.log = &log;
            r.label = label;
        });
    };
    eng::GameObject* l1 = scene().create("L1");
    late(l1, "L1");
    record(scene().create("Plain1"), "Plain1");  // base late hook: leaves the list
    eng::GameObject* l2 = scene().create("L2");
    late(l2, "L2");
    record(scene().create("Plain2"), "Plain2");
    scene().begin();
    step();
    (void)take();
    // Further frames after the plain recorders have met the late phase. L1 and L2 must keep their
    // order although a plain one was created between them.
    step(2);
    EXPECT_THAT(take(), ElementsAre("Plain1.frame", "Plain2.frame", "L1.late", "L2.late", "Plain1.frame",
                                    "Plain2.frame", "L1.late", "L2.late"));

    // Added during a late hook: not in this late phase; from the next on, last.
    l1->get<LateRecorder>()->then = [&] { late(scene().create("L3"), "L3"); };
    // The first frame's late phase creates L3 from L1's hook. In the second frame L3 has started
    // and comes after L2, as the newest.
    step(2);
    EXPECT_THAT(take(), ElementsAre("Plain1.frame", "Plain2.frame", "L1.late", "L2.late",  //
                                    "Plain1.frame", "Plain2.frame", "L1.late", "L2.late", "L3.late"));

    l2->destroy();
    // Takes L2 out of the middle of the order; the frame's log is not of interest.
    step();
    (void)take();
    // Being inactive skips L1 but must not cost it its place: once active again it comes before
    // L3, in order of creation, and needs no second start.
    l1->setActive(false);
    step();
    EXPECT_THAT(take(), ElementsAre("Plain1.frame", "Plain2.frame", "L3.late"));
    l1->setActive(true);
    (void)take();
    step();
    EXPECT_THAT(take(), ElementsAre("Plain1.frame", "Plain2.frame", "L1.late", "L3.late"));
}

}  // namespace
}  // namespace cumulo_test

namespace cumulo_test {
namespace {

// The frame phases pass over behaviours whose hooks are the base's empty
// ones; which ones those are is worked out from the class. Every kind of class
// below must still get exactly the hooks it has.
Log* g_stepLog = nullptr;
// The classes below carry no log of their own and write through this one pointer, so it must be
// set before one of their hooks runs.
void note(const std::string& what) { g_stepLog->push_back(what); }

// The plain case: Cloneable sees the class that overrides the hook itself.
class FrameOnly : public eng::Cloneable<FrameOnly, eng::Behaviour> {
public:
    void onFrame() override { note("FrameOnly.frame"); }
};
// Has a start but neither a frame nor a late hook, so both of those phases may pass it over. The
// subclass below adds what is missing here.
class NoSteps : public eng::Cloneable<NoSteps, eng::Behaviour> {
public:
    void onStart() override { note("NoSteps.start"); }
};
// Sits between Behaviour and Cloneable and is abstract because of name(). The late hook is thus
// inherited by the class that gets created.
class LateInBase : public eng::Behaviour {
public:
    void onLateFrame() override { note(name() + ".late"); }
    virtual std::string name() const = 0;
};
// Overrides no hook itself; looking at this class's own members alone would miss the late step it
// inherits.
class LateFromBase : public eng::Cloneable<LateFromBase, LateInBase> {
public:
    std::string name() const override { return "LateFromBase"; }
};
// Derived past its Cloneable: its hooks are not in the class Cloneable saw.
class NoStepsSub : public NoSteps {
public:
    // NoSteps has neither this hook nor the late one, so judging the object by the class given to
    // Cloneable would lose both.
    void onFrame() override { note("NoStepsSub.frame"); }
    void onLateFrame() override { note("NoStepsSub.late"); }
};
// No Cloneable at all.
class HandMade : public eng::Behaviour {
public:
    // Written by hand, as no Cloneable supplies it; it copies the full HandMade, keeping its type
    // and hooks.
    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<HandMade>(*this); }
    void onFrame() override { note("HandMade.frame"); }
};

TEST_F(LifecycleTest, FramePhasesReachEveryClassWithItsOwnHooks) {
    // Points at the fixture's log, so take() reads these notes as well.
    g_stepLog = &log;
    scene().create("A")->add<NoStepsSub>();
    scene().create("B")->add<FrameOnly>();
    scene().create("C")->add<NoSteps>();
    scene().create("D")->add<LateFromBase>();
    scene().create("E")->add<HandMade>();
    eng::Template t("Copy");
    t.root()->add<LateFromBase>();
    scene().begin();
    step();
    // Start appears twice: once for A, whose NoStepsSub inherits it, and once for C. The frame and
    // late lines then follow in order of creation, and C has none.
    EXPECT_THAT(take(), ElementsAre("NoSteps.start", "NoSteps.start", "NoStepsSub.frame", "FrameOnly.frame",
                                    "HandMade.frame", "NoStepsSub.late", "LateFromBase.late"));
    // The second late line expected below comes from this copy, which is the newest and so the
    // last.
    scene().instantiate(t, {0, 0, 0});
    step();
    EXPECT_THAT(take(), ElementsAre("NoStepsSub.frame", "FrameOnly.frame", "HandMade.frame", "NoStepsSub.late",
                                    "LateFromBase.late", "LateFromBase.late"))
        << "a template copy keeps its class's hooks";
    // The log belongs to the fixture and ends with this test, so the pointer must not outlive it.
    g_stepLog = nullptr;
}

}  // namespace
}  // namespace cumulo_test
