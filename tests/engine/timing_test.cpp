// Timed invocations, routines and the time scale.
#include <gmock/gmock.h>

#include <utility>

#include "engine/engine_fixture.h"

namespace cumulo_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stamps an entry with the current frame number, as in "R.end@18", so one string comparison checks
// both what happened and when.
std::string at(const std::string& what) { return what + "@" + std::to_string(eng::time().frameCount); }

// Passed by value into a routine: sets its flag when the routine's frame is freed.
struct FrameGuard {
    // Holds a pointer to a flag in the test's own stack frame, so the flag must outlive the
    // routine.
    explicit FrameGuard(bool* f) : freed(f) {}
    // The argument is moved on its way into the coroutine frame. Clearing the source keeps the
    // emptied temporaries from setting the flag when they die, so that the last holder alone
    // reports.
    FrameGuard(FrameGuard&& o) noexcept : freed(std::exchange(o.freed, nullptr)) {}
    ~FrameGuard() {
        if (freed) *freed = true;
    }
    bool* freed;
};

// The tag comes by value because the body reads it again after the wait, when a caller's temporary
// string would be gone. The unnamed guard is still kept in the coroutine frame and destroyed with
// it.
eng::Routine waitOnce(Log* log, std::string tag, eng::WaitAwaiter w, FrameGuard) {
    log->push_back(at(tag + ".begin"));
    co_await w;
    log->push_back(at(tag + ".end"));
}

// Has no end of its own, so a set flag on its guard proves that the engine destroyed the suspended
// frame.
eng::Routine tickForever(Log* log, std::string tag, FrameGuard) {
    while (true) {
        log->push_back(at(tag));
        co_await eng::nextFrame();
    }
}

// ---- invocations ---------------------------------------------------------

using InvokeTest = EngineTest;

// At 60 frames a second 0.1 s is 6 frames. Stepping 10 leaves room to see a call that came late or
// came twice.
TEST_F(InvokeTest, RunsAfterItsDelay) {
    Recorder* r = record(scene().create("A"), "A");
    step();
    take();
    r->invoke(&Recorder::ping, 0.1f, "ping");
    EXPECT_TRUE(r->isInvoking());
    step(10);
    // The recorder logs an entry for each frame; dropping those leaves just the invocations to
    // compare.
    std::erase(log, "A.frame");
    EXPECT_THAT(take(), ElementsAre("A.ping@7"));  // scheduled at frame 1: due on frame 1 + 6
    EXPECT_FALSE(r->isInvoking());
}

// What happens to the object or behaviour between scheduling and the due frame, and whether the
// invocation should still run.
struct InvokeFateCase {
    const char* name;
    std::function<void(eng::GameObject&, Recorder&)> afterScheduling;
    bool runs;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const InvokeFateCase& c, std::ostream* os) { *os << c.name; }

class InvokeFateTest : public EngineTest, public ::testing::WithParamInterface<InvokeFateCase> {};

// An invocation belongs to the behaviour, not to its active state: switching the object off leaves
// it pending, while destroying the object or removing the behaviour drops it.
TEST_P(InvokeFateTest, SurvivesDeactivationDiesWithBehaviour) {
    eng::GameObject* a = scene().create("A");
    Recorder* r = record(a, "A");
    step();
    r->invoke(&Recorder::ping, 0.1f);
    GetParam().afterScheduling(*a, *r);
    // Well past the due frame 7, so a call that was dropped can't be mistaken for one that has yet
    // to come.
    step(20);
    bool ran = std::find(log.begin(), log.end(), "A.ping@7") != log.end();
    EXPECT_EQ(ran, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Fates, InvokeFateTest,
    ::testing::Values(
        InvokeFateCase{"Untouched", [](eng::GameObject&, Recorder&) {}, true},
        InvokeFateCase{"Deactivated", [](eng::GameObject& o, Recorder&) { o.setActive(false); }, true},
        InvokeFateCase{"ObjectDestroyed", [](eng::GameObject& o, Recorder&) { o.destroy(); }, false},
        InvokeFateCase{"BehaviourRemoved", [](eng::GameObject& o, Recorder& r) { o.remove(&r); }, false},
        InvokeFateCase{"Cancelled", [](eng::GameObject&, Recorder& r) { r.cancelInvokes(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the one-frame rule, a call that schedules itself again with zero delay would keep the
// firing phase going forever within one frame.
TEST_F(InvokeTest, ZeroDelayScheduledInsideAnInvocationRunsNextFrame) {
    Recorder* r = record(scene().create("A"), "A");
    // The key ties the action to the ping of frame 3. Two frames are stepped before the zero-delay
    // ping is scheduled, so it fires on that very frame.
    r->actions["ping@3"] = [](Recorder& self) { self.invoke(&Recorder::pong, 0); };
    step(2);
    take();
    r->invoke(&Recorder::ping, 0);
    step(3);
    std::erase(log, "A.frame");
    EXPECT_THAT(take(), ElementsAre("A.ping@3", "A.pong@4"));
}

TEST_F(InvokeTest, ZeroDelayScheduledAndCancelledInsideAnInvocationNeverRuns) {
    // Set aside during the firing phase, it must still be cancellable there.
    Recorder* r = record(scene().create("A"), "A");
    r->actions["ping@3"] = [](Recorder& self) {
        // Scheduled and cancelled within the same callback, so the cancel has to find an entry
        // that may not be in the main queue yet.
        self.invoke(&Recorder::pong, 0, "pong");
        self.cancelInvoke("pong");
    };
    step(2);
    take();
    r->invoke(&Recorder::ping, 0);
    step(3);
    std::erase(log, "A.frame");
    EXPECT_THAT(take(), ElementsAre("A.ping@3"));
    // The cancelled entry must also stop counting as pending, not merely fail to fire.
    EXPECT_FALSE(r->isInvoking());
}

TEST_F(InvokeTest, ManyPendingFireByDueTimeThenSchedulingOrder) {
    // A queue deep enough that its order is the heap's, not the insertion's.
    Recorder* r = record(scene().create("A"), "A");
    step();
    std::vector<int> fired;
    for (int i = 0; i < 40; ++i) {
        // The factor cycles 0, 2, 4, 1, 3 as i grows, so delays run 0, 0.1, 0.2, 0.05, 0.15 s and
        // then repeat. Each due time gets eight entries, scattered through the scheduling order.
        float delay = 0.05f * static_cast<float>((i * 7) % 5);  // five due times, interleaved
        // Captures i by value, since the callback runs after the loop has ended.
        r->scheduleInvoke([&fired, i] { fired.push_back(i); }, delay, {});
    }
    // The longest delay, 0.2 s, is 12 frames, so all 40 have fired by now.
    step(30);
    std::vector<int> want;
    // Builds the expected order with due time outside and scheduling order inside: 0, 5, 10 up to
    // 35 first, then 3, 8, 13 up to 38, and so on. A heap doesn't keep equal keys in order by
    // itself, so the ties are the real test.
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 40; ++i)
            if ((i * 7) % 5 == k) want.push_back(i);
    EXPECT_EQ(fired, want);
    EXPECT_FALSE(r->isInvoking());
}

TEST_F(InvokeTest, DueInvocationsRunInOrderOfDueTime) {
    Recorder* r = record(scene().create("A"), "A");
    // This action logs right after pong's own entry, which shows that the callback finishes its
    // work in its place in the order.
    r->actions["pong@2"] = [&](Recorder&) { log.push_back("pong done"); };
    step();
    take();
    // Scheduled first but due last, so firing in scheduling order would put pong at the front.
    // Ping and the entry after it share a due time and keep the order in which they were
    // scheduled.
    r->invoke(&Recorder::pong, 0.3f);
    r->invoke(&Recorder::ping, 0.1f);
    r->scheduleInvoke([&] { log.push_back("second 0.1"); }, 0.1f, "second");
    engine.step(0.5f);  // all three fall due in this one frame
    std::erase(log, "A.frame");
    EXPECT_THAT(take(), ElementsAre("A.ping@2", "second 0.1", "A.pong@2", "pong done"));
}

// Both are due on the same frame, 1 + 3 = 4, and belong to the same behaviour, so the name is all
// that tells them apart.
TEST_F(InvokeTest, CancelByNameKeepsOthers) {
    Recorder* r = record(scene().create("A"), "A");
    step();
    r->invoke(&Recorder::ping, 0.05f, "ping");
    r->invoke(&Recorder::pong, 0.05f, "pong");
    r->cancelInvoke("ping");
    take();
    step(5);
    std::erase(log, "A.frame");
    EXPECT_THAT(take(), ElementsAre("A.pong@4"));
}

TEST_F(InvokeTest, CancelledInvocationsNeverFireThoughTheirPlacesAreReused) {
    // Schedule-and-cancel churn far ahead (the queue passes over cancelled
    // entries and is rebuilt once they pile up), with a new invocation
    // taking each freed place: only the live ones fire, in due order.
    Recorder* a = record(scene().create("A"), "A");
    Recorder* b = record(scene().create("B"), "B");
    step();
    std::vector<std::string> fired;
    // Scheduled before the churn and due after it, so this entry has to survive each rebuild of
    // the queue.
    a->scheduleInvoke([&] { fired.push_back("a 0.2"); }, 0.2f, "keep");
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 10; ++i)
            b->scheduleInvoke([&fired, round] { fired.push_back("cancelled " + std::to_string(round)); },
                              5.0f + i, "churn");
        // Cancels all ten of the round at once, 500 over the whole loop. It names an entry of b's;
        // a's "keep" must stay.
        b->cancelInvoke("churn");
    }
    EXPECT_FALSE(b->isInvoking());
    b->scheduleInvoke([&] { fired.push_back("b 0.1"); }, 0.1f, {});
    b->scheduleInvoke([&] { fired.push_back("b 0.3"); }, 0.3f, {});
    // Counts live entries only: the one of a and the two of b, whatever cancelled ones the queue
    // may still hold inside.
    EXPECT_EQ(engine.invocations().size(), 3u);
    // Twenty seconds of frames. The cancelled entries were due 5 to 14 s ahead, so any that had
    // slipped through would have fired by now.
    step(60 * 20);
    EXPECT_THAT(fired, ElementsAre("b 0.1", "a 0.2", "b 0.3"));
    EXPECT_FALSE(a->isInvoking());
    EXPECT_THAT(engine.invocations(), IsEmpty());
}

// ---- routines ------------------------------------------------------------

struct WaitCase {
    const char* name;
    // Made when the table is built, before any engine of the test runs, so the wait has to count
    // from the moment the routine awaits it.
    eng::WaitAwaiter wait;
    int startFrame;  // frames stepped before the routine starts
    // An absolute frame number, not a length: 0.3 s is 18 frames, so a start on frame 7 ends on
    // frame 25. A zero wait still costs one frame, from 3 to 4.
    int endFrame;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaitTest : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

// The routine must stay silent on every frame between its start and its end, then log once, report
// itself finished and free its frame.
TEST_P(RoutineWaitTest, RunsToFirstWaitAtOnceAndEndsOnItsFrame) {
    const WaitCase& c = GetParam();
    Recorder* r = record(scene().create("A"), "A");
    // Needed for the row that starts on frame 0, where no step comes before the routine to begin
    // the scene.
    scene().begin();
    step(c.startFrame);
    take();
    bool freed = false;
    eng::RoutineHandle h = r->startRoutine(waitOnce(&log, "R", c.wait, FrameGuard(&freed)));
    // Read before any further step, which proves that the body runs up to its first wait inside
    // startRoutine.
    EXPECT_THAT(take(), ElementsAre("R.begin@" + std::to_string(c.startFrame)));
    EXPECT_TRUE(h.running());
    // Goes two frames beyond the expected end, so a second resumption would show up in the final
    // comparison.
    for (int f = c.startFrame + 1; f <= c.endFrame + 2; ++f) {
        step();
        std::erase(log, "A.frame");
        // With a start on frame 0, the behaviour's own start entry comes after the routine has
        // begun, and would otherwise break the check for silence.
        std::erase(log, "A.start");
        if (f < c.endFrame) {
            EXPECT_THAT(log, IsEmpty()) << "frame " << f;
        }
    }
    EXPECT_THAT(take(), ElementsAre("R.end@" + std::to_string(c.endFrame)));
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(freed);
    // The behaviour must also forget a finished routine, or its list would grow with each one
    // started.
    EXPECT_EQ(r->runningRoutines(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(WaitCase{"Scaled0_3FromStart", eng::waitSeconds(0.3f), 0, 18},
                                           WaitCase{"Scaled0_3Later", eng::waitSeconds(0.3f), 7, 25},
                                           WaitCase{"ScaledZero", eng::waitSeconds(0), 3, 4},
                                           WaitCase{"NextFrame", eng::nextFrame(), 2, 3},
                                           WaitCase{"Realtime0_5", eng::waitRealtime(0.5f), 1, 31},
                                           WaitCase{"FocusedRealtime0_5", eng::waitFocusedRealtime(0.5f), 1,
                                                    31}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StopCase {
    const char* name;
    std::function<void(eng::GameObject&, Recorder&, const eng::RoutineHandle&)> stop;
    bool deferred = false;  // takes effect at the end of the frame: one more tick in it
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class RoutineStopTest : public EngineTest, public ::testing::WithParamInterface<StopCase> {};

// Each way of stopping has to do three things: prevent any later tick, free the suspended frame,
// and make the handle report that it no longer runs.
TEST_P(RoutineStopTest, StoppedRoutineNeverResumesAndIsFreed) {
    eng::GameObject* a = scene().create("A");
    Recorder* r = record(a, "A");
    step();
    take();
    bool freed = false;
    eng::RoutineHandle h = r->startRoutine(tickForever(&log, "tick", FrameGuard(&freed)));
    step(2);
    // The order within a frame shows here: the behaviour's frame hook runs first and the routine
    // resumes after it. The first tick comes from startRoutine itself, on frame 1.
    EXPECT_THAT(take(), ElementsAre("tick@1", "A.frame", "tick@2", "A.frame", "tick@3"));
    GetParam().stop(*a, *r, h);
    step(5);
    // Keeps just entries that begin with "tick"; rfind with position 0 tests the start of the
    // string alone. The other entries differ from row to row, since some stops remove the recorder
    // and some don't.
    std::erase_if(log, [](const std::string& s) { return s.rfind("tick", 0) != 0; });
    if (GetParam().deferred) {
        EXPECT_THAT(log, ElementsAre("tick@4"));
    } else {
        EXPECT_THAT(log, IsEmpty());
    }
    EXPECT_TRUE(freed);
    EXPECT_FALSE(h.running());
}

INSTANTIATE_TEST_SUITE_P(
    Stops, RoutineStopTest,
    ::testing::Values(
        StopCase{"Deactivated",
                 [](eng::GameObject& o, Recorder&, const eng::RoutineHandle&) {
                     o.setActive(false);
                     o.setActive(true);  // coming back does not revive it
                 }},
        StopCase{"StoppedByHandle",
                 [](eng::GameObject&, Recorder& r, const eng::RoutineHandle& h) { r.stopRoutine(h); }},
        StopCase{"AllStopped",
                 [](eng::GameObject&, Recorder& r, const eng::RoutineHandle&) { r.stopAllRoutines(); }},
        StopCase{"ObjectDestroyed",
                 [](eng::GameObject& o, Recorder&, const eng::RoutineHandle&) { o.destroy(); }, true},
        StopCase{"BehaviourRemoved",
                 [](eng::GameObject& o, Recorder& r, const eng::RoutineHandle&) { o.remove(&r); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The two routines share one behaviour, so stopping by handle must take out the right one and
// leave the other's frame and place intact.
TEST_F(EngineTest, StoppingOneRoutineLeavesItsSiblings) {
    Recorder* r = record(scene().create("A"), "A");
    step();
    take();
    bool freedA = false, freedB = false;
    eng::RoutineHandle a = r->startRoutine(tickForever(&log, "a", FrameGuard(&freedA)));
    eng::RoutineHandle b = r->startRoutine(tickForever(&log, "b", FrameGuard(&freedB)));
    EXPECT_EQ(r->runningRoutines(), 2u);
    r->stopRoutine(a);
    step();
    std::erase(log, "A.frame");
    // The stopped routine keeps the entry from its start but gets none for frame 2.
    EXPECT_THAT(take(), ElementsAre("a@1", "b@1", "b@2"));
    EXPECT_TRUE(freedA);
    EXPECT_FALSE(freedB);
    EXPECT_TRUE(b.running());
    EXPECT_EQ(r->runningRoutines(), 1u);
}

// The coroutine object is built before startRoutine can refuse it, so a refusal must still free
// the frame. No "t@1" entry means that the body had not begun: it waits to be started.
TEST_F(EngineTest, RoutineCannotStartOnInactiveObject) {
    eng::GameObject* a = scene().create("A");
    Recorder* r = record(a, "A");
    step();
    a->setActive(false);
    bool freed = false;
    eng::RoutineHandle h = r->startRoutine(tickForever(&log, "t", FrameGuard(&freed)));
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(freed);
    EXPECT_EQ(std::count(log.begin(), log.end(), "t@1"), 0);
}

// The routine can't be freed while its own code is on the stack. It runs on to its next wait after
// the object is switched off, and only then may its frame go.
TEST_F(EngineTest, RoutineStoppingItsOwnObjectEndsCleanly) {
    eng::GameObject* a = scene().create("A");
    Recorder* r = record(a, "A");
    step();
    bool freed = false;
    // A static function has no captures. A coroutine made from a capturing lambda would read them
    // through the lambda object, which may be gone when the routine resumes.
    struct Self {
        static eng::Routine run(Log* log, eng::GameObject* o, FrameGuard) {
            co_await eng::nextFrame();
            o->setActive(false);  // stops this very routine
            log->push_back("after deactivate");
            co_await eng::nextFrame();
            log->push_back("must not run");
        }
    };
    r->startRoutine(Self::run(&log, a, FrameGuard(&freed)));
    step(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "must not run"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "after deactivate"), 1);
    EXPECT_TRUE(freed);
}

// ---- time scale ----------------------------------------------------------

// Moves down by 1 unit per scaled second.
class Faller : public eng::Cloneable<Faller, eng::Behaviour> {
public:
    void onFrame() override {
        eng::Vec3 p = gameObject()->localPosition();
        // Uses the scaled step, so a time scale of zero subtracts nothing and the height stays
        // exactly equal, with no rounding to allow for.
        p.y -= eng::time().deltaTime;
        gameObject()->setLocalPosition(p);
    }
};

// Runs a scaled wait, a real wait, an invocation and per-frame movement side by side. With the
// scale at zero, the real wait alone may finish.
TEST_F(EngineTest, TimeScaleZeroFreezesScaledTimeOnly) {
    eng::GameObject* a = scene().create("A");
    a->add<Faller>();
    Recorder* r = record(a, "A");
    step();
    take();
    bool f1 = false, f2 = false;
    r->startRoutine(waitOnce(&log, "scaled", eng::waitSeconds(0.1f), FrameGuard(&f1)));
    r->startRoutine(waitOnce(&log, "real", eng::waitRealtime(0.1f), FrameGuard(&f2)));
    r->invoke(&Recorder::ping, 0.1f);
    float y = a->localPosition().y;
    // Set after the waits were started on frame 1, so they are frozen with their full 0.1 s still
    // to go.
    engine.time().timeScale = 0;
    step(30);
    std::erase(log, "A.frame");
    EXPECT_THAT(take(), ElementsAre("scaled.begin@1", "real.begin@1", "real.end@7"));
    EXPECT_EQ(a->localPosition().y, y);
    EXPECT_EQ(engine.time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, kDt);
    // One frame before the freeze and 30 during it: real time counts them all.
    EXPECT_NEAR(engine.time().realtime, 31 * kDt, 1e-5);

    engine.time().timeScale = 1;
    step(6);
    std::erase(log, "A.frame");
    // Frame 31 plus the 6 frames left untouched by the freeze gives 37 for both. It also fixes the
    // order within a frame: invocations fire before routines resume.
    EXPECT_THAT(take(), ElementsAre("A.ping@37", "scaled.end@37"));
    // Just the 6 frames after the freeze move the object; the 30 frozen ones must not be made up
    // for in one jump.
    EXPECT_NEAR(a->localPosition().y, y - 6 * kDt, 1e-5);
}

// A wait on real time with the window in front holds while the player is
// away and goes on from where it was: only the frames with focus count.
TEST_F(EngineTest, FocusedRealtimeWaitHoldsWhileTheWindowIsAway) {
    Recorder* r = record(scene().create("A"), "A");
    step();
    take();
    bool f1 = false, f2 = false;
    r->startRoutine(waitOnce(&log, "real", eng::waitRealtime(0.5f), FrameGuard(&f1)));
    r->startRoutine(waitOnce(&log, "focused", eng::waitFocusedRealtime(0.5f), FrameGuard(&f2)));
    engine.time().timeScale = 0;  // a pause holds neither
    step(10);                     // 10 of its 30 frames with the window
    // From here the plain real-time wait goes on and ends on frame 1 + 30 = 31, while the focused
    // one stands still with 20 frames left.
    engine.time().focused = false;
    step(100);
    std::erase(log, "A.frame");
    EXPECT_THAT(take(), ElementsAre("real.begin@1", "focused.begin@1", "real.end@31"));
    // One frame before the waits began plus the 10 with focus; the 100 frames without it add
    // nothing.
    EXPECT_NEAR(engine.time().focusedRealtime, 11 * kDt, 1e-6);
    engine.time().focused = true;
    step(25);
    std::erase(log, "A.frame");
    // Focus returns on frame 1 + 10 + 100 = 111, and the 20 frames still owed end on 131. Starting
    // the wait over would have ended it on 141, beyond the 25 steps.
    EXPECT_THAT(take(), ElementsAre("focused.end@131"));
}

// Sixty frames make one real second and half a scaled one. The frame count follows the steps and
// ignores the scale.
TEST_F(EngineTest, ScaledTimeFollowsTimeScale) {
    engine.time().timeScale = 0.5f;
    step(60);
    EXPECT_NEAR(engine.time().time, 0.5, 1e-5);
    EXPECT_NEAR(engine.time().realtime, 1.0, 1e-5);
    EXPECT_EQ(engine.time().frameCount, 60u);
}

}  // namespace
}  // namespace cumulo_test
