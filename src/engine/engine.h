#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/scene.h"

namespace eng {

struct Time {
    double time = 0;      // scaled game seconds since start
    double realtime = 0;  // real seconds since start
    float deltaTime = 0;  // scaled time of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;  // 0 paused, 1 playing
    // Whether the player has the window (the platform says when it changes),
    // and the real seconds spent with it: a frame with the window away does
    // not count. Equal to `realtime` while the window never went away.
    bool focused = true;
    double focusedRealtime = 0;
    std::uint64_t frameCount = 0;
};

struct Invocation {
    Behaviour* owner;
    std::function<void()> fn;
    std::string name;
    double due;
    std::uint64_t seq;
};

struct RoutineSlot {
    Behaviour* owner;
    eng::coroutine_handle<Routine::promise_type> handle;
    std::shared_ptr<RoutineState> state;
    bool running = false;
};

// One engine instance drives one scene. Game code reaches the current one
// through the free functions below.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    InputState& input() { return input_; }
    Platform& platform() { return *platform_; }
    void setPlatform(Platform* p) { platform_ = p ? p : &defaultPlatform_; }

    // One frame of `realDt` real seconds (see engine/frame_order.h).
    void step(double realDt);
    // Runs the built scene's start-up now (its created and activated hooks, as
    // a scene load would) instead of at the start of the first frame. Once only.
    void start();

    // Screen in pixels (origin top-left) and the interface reference size.
    int screenWidth = 540;
    int screenHeight = 960;
    static constexpr float kRefWidth = 720;
    static constexpr float kRefHeight = 1280;
    Vec2 screenToReference(Vec2 px) const;
    Vec2 referenceToScreen(Vec2 ref) const;

    Camera* mainCamera() const;

    // Length of a sound clip in seconds (0 if unknown: a one-shot then stops at once).
    std::function<double(const std::string&)> clipLength;

    // The stack of open panels (engine/panels.h), bottom first. A panel shown
    // again goes to the top.
    void openPanel(GameObject* panel);
    void closePanel(GameObject* panel);
    // The open panels, top first (only those still active in the hierarchy).
    std::vector<GameObject*> openPanels() const;

    // The focus: one control of the top open panel (if it takes a focus),
    // which confirm presses and navigation moves from to the nearest control
    // that way. Shown, with a ring, only while a key or a pad was the last
    // thing used; the first key press after a touch or a click only shows it.
    GameObject* focused();
    bool focusShown() { return input_.keyDevice() && focused(); }
    // The controls the focus can be on now: active, uncovered and doing
    // something when tapped, in reading order.
    std::vector<GameObject*> focusCandidates() const;
    // Moves the focus as a navigation press would (for tests).
    void moveFocus(Vec2 direction);
    // Puts the focus on one of the candidates (tools and tests); else nothing.
    void setFocus(GameObject* control);
    // Where a navigation press that way would take the focus from `from`
    // among `candidates`; null: nowhere, it stays.
    GameObject* focusNeighbour(GameObject* from, Vec2 direction,
                               const std::vector<GameObject*>& candidates) const;

    // Control under a screen point (topmost), or null.
    Control* controlAt(Vec2 screenPx) const;

    // Bookkeeping used by behaviours.
    void addInvocation(Behaviour* b, std::function<void()> fn, float delay, std::string name);
    void dropInvocations(Behaviour* b, const std::string* name = nullptr);
    bool hasInvocations(const Behaviour* b) const;
    RoutineHandle addRoutine(Behaviour* b, Routine r);
    void stopRoutines(Behaviour* b, const RoutineState* only = nullptr);
    std::size_t routineCount(const Behaviour* b) const;
    // Pending invocations, in no particular order (a copy: for tests and dumps).
    std::vector<Invocation> invocations() const;

    // Contact pairs currently overlapping (for tests and the state dump).
    std::size_t contactPairs() const { return pairCount_; }

private:
    friend class Scene;
    void runStarts();
    void runFrames();
    void runLateFrames();
    void runInvocations();
    void runRoutines();
    void runAnimators();
    void runAudio();
    void runContacts();
    void runControls();
    void runActions();
    void tapObject(GameObject* o);
    GameObject* focusScope() const;
    void routeToPanels(bool (Behaviour::*hook)());
    void resume(RoutineSlot& slot);
    void forgetBehaviour(Behaviour* b);
    void purgeDeadColliders();

    Platform defaultPlatform_;
    Platform* platform_ = &defaultPlatform_;
    std::unique_ptr<Scene> scene_;
    Time time_;
    InputState input_;
    // Pending invocations live in slots (a free one has no owner); the queue
    // is a binary heap of small entries, earliest (due, seq) on top, so firing
    // is a pop that moves a few words, not the closures and names. A
    // cancelled invocation frees its slot at once and leaves its heap entry
    // to be passed over when it comes up (its seq no longer matches the slot's).
    struct Queued {
        double due;
        std::uint64_t seq;
        std::uint32_t slot;
    };
    bool queuedLive(const Queued& q) const { return invocationSlots_[q.slot].seq == q.seq; }
    void freeInvocation(std::uint32_t slot);
    std::vector<Invocation> invocationSlots_;
    std::vector<std::uint32_t> freeInvocationSlots_;
    std::vector<Queued> invocationHeap_;
    std::vector<Queued> deferred_;  // scratch of runInvocations
    std::uint64_t invokeSeq_ = 0;
    std::vector<RoutineSlot> routines_;
    // Broadphase: colliders kept sorted by their lower y edge across frames.
    // An entry carries what the sweep and the overlap test read, so the inner
    // loop never touches the collider or its object.
    struct SweepEntry {
        float minY, maxY, minX, maxX;  // read first by the sweep
        GameObject* obj;
        Collider* c;
        std::uint32_t id;
        bool circle;
    };
    struct FoundPair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
    };
    std::vector<SweepEntry> sweep_;
    std::uint64_t contactPass_ = 0;
    // Keys of the pairs overlapping now and last frame, as open-addressing
    // hash sets (0 = empty slot); rebuilt every frame.
    std::vector<std::uint64_t> pairs_;
    std::vector<std::uint64_t> newPairs_;
    std::size_t pairCount_ = 0;
    std::vector<FoundPair> found_;  // scratch, kept to avoid a per-frame allocation
    ObjRef pressedControl_;
    std::vector<ObjRef> panels_;
    ObjRef focused_;
    ObjRef focusScope_;                                   // the panel the focus belongs to
    std::vector<std::pair<ObjRef, ObjRef>> focusMemory_;  // panel, its focus when it was covered
    bool keysBefore_ = false;                             // a key or pad was the last input before this frame
    Engine* prevCurrent_;
};

// The current engine's parts, for game code.
Time& time();
InputState& input();
Scene& scene();
Engine& engine();

}  // namespace eng
