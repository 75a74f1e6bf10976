#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/ads.h"
#include "engine/overlap.h"
#include "engine/panels.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
constexpr double kTimeEps = 1e-6;  // a wait of 0.3 s at 1/60 s frames ends on frame 18
}  // namespace

Engine* Engine::current() { return g_current; }
Time& time() { return g_current->time(); }
InputState& input() { return g_current->input(); }
Scene& scene() { return g_current->scene(); }
Engine& engine() { return *g_current; }

double currentScaledTime() { return g_current ? g_current->time().time : 0; }
double currentRealTime() { return g_current ? g_current->time().realtime : 0; }
double currentFocusedRealTime() { return g_current ? g_current->time().focusedRealtime : 0; }
std::uint64_t currentFrame() { return g_current ? g_current->time().frameCount : 0; }

Engine::Engine() : scene_(std::make_unique<Scene>(this)), prevCurrent_(g_current) { g_current = this; }

Engine::~Engine() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    invocationSlots_.clear();
    invocationHeap_.clear();
    sweep_.clear();
    scene_.reset();
    g_current = prevCurrent_;
}

Vec2 Engine::screenToReference(Vec2 px) const {
    return {px.x * kRefWidth / static_cast<float>(screenWidth),
            px.y * kRefHeight / static_cast<float>(screenHeight)};
}

Vec2 Engine::referenceToScreen(Vec2 r) const {
    return {r.x * static_cast<float>(screenWidth) / kRefWidth,
            r.y * static_cast<float>(screenHeight) / kRefHeight};
}

Camera* Engine::mainCamera() const {
    // From the registry, not a scene walk: it is asked several times a frame.
    // With several main cameras active, the first created wins.
    for (Camera* cam : scene_->cameras())
        if (cam->main && !cam->isDead() && cam->gameObject()->activeInHierarchy()) return cam;
    return nullptr;
}

Control* Engine::controlAt(Vec2 screenPx) const {
    Vec2 ref = screenToReference(screenPx);
    Control* top = nullptr;
    // Later in the walk is drawn later, so on top.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (o.isUi())
            if (auto* c = o.get<Control>(); c && c->interactable && c->contains(ref)) top = c;
        for (auto& ch : o.children()) walk(*ch);
    };
    for (auto& r : scene_->roots()) walk(*r);
    return top;
}

// ---- the frame -----------------------------------------------------------

void Engine::step(double realDt) {
    Engine* prev = g_current;
    g_current = this;
    if (scene_->building()) scene_->begin();
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(realDt);
    time_.deltaTime = static_cast<float>(realDt) * time_.timeScale;
    time_.realtime += realDt;
    if (time_.focused) time_.focusedRealtime += realDt;
    time_.time += realDt * time_.timeScale;

    platform_->pollInput(input_);
    runControls();
    runStarts();
    runFrames();
    runActions();
    runInvocations();
    runRoutines();
    runAnimators();
    runAudio();
    runContacts();
    scene_->processDestroys();
    runLateFrames();
    g_current = prev ? prev : this;
}

void Engine::start() {
    Engine* prev = g_current;
    g_current = this;
    if (scene_->building()) scene_->begin();
    g_current = prev ? prev : this;
}

void Engine::runControls() {
    bool down = input_.mouseDown[0];
    bool up = input_.mouseUp[0];
    Vec2 pos = input_.mousePosition;
    if (!down && !up && !input_.touches.empty()) {
        const Touch& t = input_.touches.front();
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended;
        pos = t.position;
    }
    if (down) {
        Control* c = controlAt(pos);
        pressedControl_ = ObjRef(c ? c->gameObject() : nullptr);
    }
    if (up) {
        Control* c = controlAt(pos);
        GameObject* pressed = pressedControl_.get();
        pressedControl_ = nullptr;
        if (c && pressed == c->gameObject()) tapObject(c->gameObject());
    }
}

void Engine::openPanel(GameObject* panel) {
    closePanel(panel);
    panels_.emplace_back(panel);
}

void Engine::closePanel(GameObject* panel) {
    std::erase_if(panels_, [&](const ObjRef& r) { return !r || r.get() == panel; });
}

std::vector<GameObject*> Engine::openPanels() const {
    std::vector<GameObject*> out;
    for (auto it = panels_.rbegin(); it != panels_.rend(); ++it)
        if (GameObject* p = it->get(); p && p->activeInHierarchy()) out.push_back(p);
    return out;
}

void Engine::routeToPanels(bool (Behaviour::*hook)()) {
    // Taken at the start: what a handler opens hears it from the next press.
    std::vector<ObjRef> stack;
    for (GameObject* p : openPanels()) stack.emplace_back(p);
    for (const ObjRef& ref : stack) {
        GameObject* p = ref.get();
        if (!p || !p->activeInHierarchy()) continue;  // closed by a handler above it
        for (std::size_t i = 0; i < p->components().size(); ++i) {
            Component* c = p->components()[i].get();
            if (!c->isBehaviour() || c->dead_ || !static_cast<Behaviour*>(c)->isActiveAndEnabled()) continue;
            if ((static_cast<Behaviour*>(c)->*hook)()) return;
            if (!ref || !p->activeInHierarchy()) break;  // it closed its own panel: on to the one under it
        }
    }
}

void Engine::tapObject(GameObject* o) {
    // Every behaviour the control had gets the tap, also when an earlier one
    // hides the control (a "Home" that closes its card still counts the
    // action). By index: a tap may add components.
    for (std::size_t i = 0; i < o->components().size(); ++i) {
        Component* comp = o->components()[i].get();
        if (comp->isBehaviour() && !comp->dead_) static_cast<Behaviour*>(comp)->onTapped();
    }
}

GameObject* Engine::focusScope() const {
    for (GameObject* p : openPanels()) {
        const Panel* panel = p->get<Panel>();
        return panel && panel->focusable ? p : nullptr;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::focusCandidates() const {
    std::vector<GameObject*> out;
    GameObject* scope = focusScope();
    if (!scope) return out;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (const Control* c = o.get<Control>(); c && c->interactable && o.isUi()) {
            bool acts = false;
            for (const auto& comp : o.components()) acts = acts || (comp->isBehaviour() && !comp->isDead());
            // Only what a tap would reach: not a dimmer, not a control under another.
            if (acts && controlAt(referenceToScreen(o.position().xy())) == c) out.push_back(&o);
        }
        for (auto& ch : o.children()) walk(*ch);
    };
    walk(*scope);
    std::stable_sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) {
        Vec3 p = a->position(), q = b->position();
        // A row is the same height give or take a few pixels.
        if (std::fabs(p.y - q.y) > 8) return p.y < q.y;
        return p.x < q.x;
    });
    return out;
}

GameObject* Engine::focused() {
    GameObject* scope = focusScope();
    if (!scope) {
        focused_ = nullptr;
        focusScope_ = nullptr;
        return nullptr;
    }
    std::vector<GameObject*> cands = focusCandidates();
    auto has = [&](GameObject* o) { return o && std::find(cands.begin(), cands.end(), o) != cands.end(); };
    // A new top panel starts at its first control, a panel come back to at
    // the control it had (the one that opened the dialog just closed); the
    // same one keeps its place.
    if (focusScope_.get() != scope || !has(focused_.get())) {
        if (focusScope_ && focusScope_.get() != scope && focused_) {
            std::erase_if(focusMemory_, [&](const auto& m) { return !m.first || m.first == focusScope_; });
            focusMemory_.emplace_back(focusScope_, focused_);
        }
        GameObject* first = nullptr;
        for (const auto& [panel, control] : focusMemory_)
            if (panel.get() == scope && has(control.get())) first = control.get();
        if (const Panel* p = scope->get<Panel>(); !first && p && has(p->firstFocus.get()))
            first = p->firstFocus.get();
        if (!first && !cands.empty()) first = cands.front();
        focused_ = first;
        focusScope_ = scope;
    }
    return focused_.get();
}

void Engine::moveFocus(Vec2 d) {
    GameObject* from = focused();
    if (!from) return;
    if (GameObject* to = focusNeighbour(from, d, focusCandidates())) focused_ = to;
}

void Engine::setFocus(GameObject* control) {
    focused();  // settles the scope first
    std::vector<GameObject*> cands = focusCandidates();
    if (std::find(cands.begin(), cands.end(), control) != cands.end()) focused_ = control;
}

GameObject* Engine::focusNeighbour(GameObject* from, Vec2 d, const std::vector<GameObject*>& cands) const {
    if (const FocusNeighbours* n = from->get<FocusNeighbours>()) {
        const ObjRef& to = d.y < 0 ? n->up : d.y > 0 ? n->down : d.x < 0 ? n->left : n->right;
        if (to && std::find(cands.begin(), cands.end(), to.get()) != cands.end()) return to.get();
    }
    // The nearest control within 45 degrees of the direction; failing that,
    // the nearest within about 63 degrees, with the distance across counted
    // three times, so that a control straight ahead beats one off to the side.
    Vec2 at = from->position().xy();
    GameObject* best = nullptr;
    bool bestInCone = false;
    float bestScore = 0;
    for (GameObject* o : cands) {
        if (o == from) continue;
        Vec2 v{o->position().x - at.x, o->position().y - at.y};
        float along = v.x * d.x + v.y * d.y;
        float across = std::fabs(v.x * d.y - v.y * d.x);
        if (along <= 1 || across > 2 * along) continue;  // well off to the side is not "that way"
        bool inCone = across <= along;
        float score = inCone ? std::sqrt(along * along + across * across) : along + 3 * across;
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = o;
            bestInCone = inCone;
            bestScore = score;
        }
    }
    return best;
}

void Engine::runActions() {
    const bool keysBefore = keysBefore_;
    keysBefore_ = input_.keyDevice();
    // While an advert has the screen back and pause are the advert's, as on
    // a phone; its close control takes the focus like any other.
    const bool advert = adService().showing().active;
    if (!advert && input_.pressed(Action::Back)) routeToPanels(&Behaviour::onBack);
    if (!advert && input_.pressed(Action::Pause)) routeToPanels(&Behaviour::onPause);
    const bool nav = input_.pressed(Action::NavUp) || input_.pressed(Action::NavDown) ||
                     input_.pressed(Action::NavLeft) || input_.pressed(Action::NavRight);
    if (!nav && !input_.pressed(Action::Confirm)) return;
    GameObject* f = focused();
    if (input_.pressed(Action::Confirm)) {
        if (f && !keysBefore) return;  // the first key after a touch shows where the focus is
        if (f)
            tapObject(f);
        else if (!advert)
            routeToPanels(&Behaviour::onConfirm);
        return;
    }
    if (!f || !keysBefore) return;
    if (input_.pressed(Action::NavUp)) moveFocus({0, -1});
    if (input_.pressed(Action::NavDown)) moveFocus({0, 1});
    if (input_.pressed(Action::NavLeft)) moveFocus({-1, 0});
    if (input_.pressed(Action::NavRight)) moveFocus({1, 0});
}

void Engine::runStarts() {
    // Only the behaviours not started yet, in creation order; those
    // registered by a start hook wait for the next frame.
    if (scene_->startSeen_ == scene_->startGen_) return;
    scene_->startSeen_ = scene_->startGen_;  // a hook below that readies one: looked at next frame
    auto& bs = scene_->unstarted_;
    std::size_t n = bs.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = bs[i];
        if (b->dead_ || b->started_) continue;
        if (!b->created_ || !b->enabledState_ || !b->gameObject()->activeInHierarchy()) {
            bs[kept++] = b;
            continue;
        }
        b->started_ = true;
        b->onStart();
    }
    bs.erase(bs.begin() + static_cast<std::ptrdiff_t>(kept), bs.begin() + static_cast<std::ptrdiff_t>(n));
}

// Every started, enabled behaviour of an active object, in creation order.
// Behaviours added during the walk wait for the next frame. Those whose frame
// hook is the base's empty one are not in the list.
void Engine::runFrames() {
    auto& bs = scene_->frames_;
    std::size_t n = bs.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = bs[i];
        if (b->dead_ || !b->started_ || !b->enabledState_) continue;
        if (!b->gameObject()->activeInHierarchy()) continue;
        b->onFrame();
    }
}

void Engine::runLateFrames() {
    // As runFrames, over the behaviours that may have a late hook; those
    // known to have none are dropped on the way.
    auto& bs = scene_->lateFrames_;
    std::size_t n = bs.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = bs[i];
        if (b->noLateFrame_) continue;
        bs[kept++] = b;
        if (b->dead_ || !b->started_ || !b->enabledState_) continue;
        if (!b->gameObject()->activeInHierarchy()) continue;
        b->onLateFrame();
    }
    bs.erase(bs.begin() + static_cast<std::ptrdiff_t>(kept), bs.begin() + static_cast<std::ptrdiff_t>(n));
}

namespace {
// Heap order: the top is the earliest due, and of equal dues the first scheduled.
// A function object, not a function pointer, so the heap steps inline it.
struct FiresLater {
    template <class Q>
    bool operator()(const Q& a, const Q& b) const {
        return a.due > b.due || (a.due == b.due && a.seq > b.seq);
    }
};
constexpr FiresLater firesLater;
}  // namespace

void Engine::addInvocation(Behaviour* b, std::function<void()> fn, float delay, std::string name) {
    std::uint32_t slot;
    if (!freeInvocationSlots_.empty()) {
        slot = freeInvocationSlots_.back();
        freeInvocationSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(invocationSlots_.size());
        invocationSlots_.emplace_back();
    }
    Invocation& inv = invocationSlots_[slot];
    inv = {b, std::move(fn), std::move(name), time_.time + std::max(0.0f, delay), ++invokeSeq_};
    invocationHeap_.push_back({inv.due, inv.seq, slot});
    std::push_heap(invocationHeap_.begin(), invocationHeap_.end(), firesLater);
    b->pendingInvokes_++;
}

void Engine::freeInvocation(std::uint32_t slot) {
    Invocation& inv = invocationSlots_[slot];
    inv.owner = nullptr;
    inv.fn = nullptr;
    inv.name.clear();
    inv.seq = 0;  // no heap entry matches it now
    freeInvocationSlots_.push_back(slot);
}

void Engine::dropInvocations(Behaviour* b, const std::string* name) {
    if (b->pendingInvokes_ == 0) return;  // most behaviours that go never scheduled anything
    std::uint32_t gone = 0;
    for (std::uint32_t i = 0; i < invocationSlots_.size() && gone < b->pendingInvokes_; ++i) {
        const Invocation& inv = invocationSlots_[i];
        if (inv.owner != b || (name && inv.name != *name)) continue;
        freeInvocation(i);
        ++gone;
    }
    b->pendingInvokes_ -= gone;
    // Passed-over entries would pile up under a behaviour that schedules and
    // cancels far ahead: once they are most of the heap, it is rebuilt.
    if (invocationHeap_.size() > 64 &&
        invocationHeap_.size() > 2 * (invocationSlots_.size() - freeInvocationSlots_.size())) {
        std::erase_if(invocationHeap_, [this](const Queued& q) { return !queuedLive(q); });
        std::make_heap(invocationHeap_.begin(), invocationHeap_.end(), firesLater);
    }
}

bool Engine::hasInvocations(const Behaviour* b) const { return b->pendingInvokes_ > 0; }

std::vector<Invocation> Engine::invocations() const {
    std::vector<Invocation> out;
    for (const Invocation& inv : invocationSlots_)
        if (inv.owner) out.push_back(inv);
    return out;
}

void Engine::runInvocations() {
    // Only what was scheduled before this phase: a zero delay set here runs next frame.
    const std::uint64_t limit = invokeSeq_;
    const double now = time_.time + kTimeEps;
    // Due but scheduled during this phase: set aside (still cancellable, in
    // their slots) and back into the queue afterwards.
    deferred_.clear();
    while (!invocationHeap_.empty() && invocationHeap_.front().due <= now) {
        std::pop_heap(invocationHeap_.begin(), invocationHeap_.end(), firesLater);
        Queued q = invocationHeap_.back();
        invocationHeap_.pop_back();
        if (!queuedLive(q)) continue;  // cancelled
        if (q.seq > limit) {
            deferred_.push_back(q);
            continue;
        }
        Invocation& slot = invocationSlots_[q.slot];
        Behaviour* owner = slot.owner;
        std::function<void()> fn = std::move(slot.fn);
        freeInvocation(q.slot);  // before the call, which may schedule more
        owner->pendingInvokes_--;
        if (!owner->dead_) fn();
    }
    for (const Queued& q : deferred_) {
        invocationHeap_.push_back(q);
        std::push_heap(invocationHeap_.begin(), invocationHeap_.end(), firesLater);
    }
    deferred_.clear();
}

RoutineHandle Engine::addRoutine(Behaviour* b, Routine r) {
    auto h = r.release();
    if (!h) return {};
    RoutineSlot slot{b, h, h.promise().state, false};
    RoutineHandle handle(slot.state);
    routines_.push_back(std::move(slot));
    resume(routines_.back());
    return handle;
}

void Engine::resume(RoutineSlot& slotRef) {
    // The vector may grow while the routine runs: keep the handle, not the slot.
    auto h = slotRef.handle;
    auto st = slotRef.state;
    slotRef.running = true;
    h.resume();
    for (auto& s : routines_) {
        if (s.handle != h) continue;
        s.running = false;
        if (st->done || st->stopped) {
            h.destroy();
            s.handle = nullptr;
        }
        break;
    }
}

void Engine::stopRoutines(Behaviour* b, const RoutineState* only) {
    for (auto& s : routines_) {
        if (s.owner != b || !s.handle) continue;
        if (only && s.state.get() != only) continue;
        s.state->stopped = true;
        if (!s.running) {
            s.handle.destroy();
            s.handle = nullptr;
        }
    }
}

std::size_t Engine::routineCount(const Behaviour* b) const {
    std::size_t n = 0;
    for (auto& s : routines_)
        if (s.owner == b && s.handle && !s.state->stopped && !s.state->done) ++n;
    return n;
}

void Engine::runRoutines() {
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!routines_[i].handle) continue;
        RoutineState& st = *routines_[i].state;
        if (st.stopped || st.done) continue;
        bool ready = false;
        switch (st.wait) {
            case WaitKind::Scaled:
                ready = time_.time + kTimeEps >= st.until;
                break;
            case WaitKind::Realtime:
                ready = time_.realtime + kTimeEps >= st.until;
                break;
            case WaitKind::FocusedRealtime:
                ready = time_.focusedRealtime + kTimeEps >= st.until;
                break;
            case WaitKind::NextFrame:
                ready = time_.frameCount > st.frame;
                break;
            case WaitKind::None:
                ready = true;
                break;
        }
        if (ready) resume(routines_[i]);
    }
    std::erase_if(routines_, [](const RoutineSlot& s) { return !s.handle; });
}

void Engine::forgetBehaviour(Behaviour* b) {
    dropInvocations(b);
    for (auto& s : routines_) {
        if (s.owner == b && s.handle && !s.running) {
            s.handle.destroy();
            s.handle = nullptr;
        }
    }
    std::erase_if(routines_, [](const RoutineSlot& s) { return !s.handle; });
}

void Engine::runAnimators() {
    auto& as = scene_->animators_;
    std::size_t n = as.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = as[i];
        if (a->dead_ || !a->gameObject()->activeInHierarchy()) continue;
        a->advance(time_.deltaTime);
    }
}

void Engine::runAudio() {
    for (AudioSource* s : scene_->audio_) {
        if (!s->playing_ || s->dead_) continue;
        if (!s->gameObject()->activeInHierarchy()) {
            s->playing_ = false;
            continue;
        }
        if (s->loop) continue;
        if (!s->lengthKnown_ || s->lengthOf_ != s->clip) {
            s->length_ = clipLength ? clipLength(s->clip) : 0;
            s->lengthOf_ = s->clip;
            s->lengthKnown_ = true;
        }
        if (time_.realtime - s->startedAt_ + kTimeEps >= s->length_) s->playing_ = false;
    }
}

void Engine::purgeDeadColliders() {
    std::erase_if(sweep_, [](const SweepEntry& e) { return e.c->dead_; });
}

namespace {
// Open-addressing set of pair keys; a key is never 0 (collider ids start at 1).
std::size_t slotOf(std::uint64_t key, std::size_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

bool pairSetHas(const std::vector<std::uint64_t>& set, std::uint64_t key) {
    if (set.empty()) return false;
    std::size_t mask = set.size() - 1;
    for (std::size_t i = slotOf(key, mask);; i = (i + 1) & mask) {
        if (set[i] == key) return true;
        if (set[i] == 0) return false;
    }
}

// Fills `set` with the pairs' keys, at most half full so every probe ends.
template <class Pairs>
void pairSetBuild(std::vector<std::uint64_t>& set, const Pairs& pairs) {
    std::size_t size = 16;
    while (size < pairs.size() * 2) size *= 2;
    set.assign(size, 0);
    std::size_t mask = size - 1;
    for (const auto& p : pairs) {
        std::size_t i = slotOf(p.key, mask);
        while (set[i] != 0) i = (i + 1) & mask;
        set[i] = p.key;
    }
}
}  // namespace

void Engine::runContacts() {
    // Sort-and-sweep along y: the world is a tall narrow strip, so y separates
    // best; the order barely changes between frames, so insertion sort is cheap.
    // Last frame's entries, refreshed in place (those switched off leave);
    // each kept collider is stamped with this pass, so the registry walk
    // below adds only the others.
    const std::uint64_t pass = ++contactPass_;
    std::size_t kept = 0;
    for (SweepEntry& e : sweep_) {
        Collider* c = e.c;
        if (!c->enabled || !c->gameObject()->activeInHierarchy()) continue;
        c->bounds(e.minX, e.minY, e.maxX, e.maxY);
        e.circle = c->shape == Collider::Shape::Circle;
        c->sweepPass_ = pass;
        sweep_[kept++] = e;
    }
    sweep_.resize(kept);
    for (Collider* c : scene_->colliders_) {
        if (c->sweepPass_ == pass || !c->enabled || !c->gameObject()->activeInHierarchy()) continue;
        SweepEntry e{0, 0, 0, 0, c->gameObject(), c, c->colliderId(), c->shape == Collider::Shape::Circle};
        c->bounds(e.minX, e.minY, e.maxX, e.maxY);
        sweep_.push_back(e);
    }
    for (std::size_t i = 1; i < sweep_.size(); ++i) {
        if (!(sweep_[i - 1].minY > sweep_[i].minY)) continue;
        SweepEntry e = sweep_[i];
        std::size_t j = i;
        while (j > 0 && sweep_[j - 1].minY > e.minY) {
            sweep_[j] = sweep_[j - 1];
            --j;
        }
        sweep_[j] = e;
    }

    found_.clear();
    const SweepEntry* sw = sweep_.data();
    const std::size_t n = sweep_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const SweepEntry& a = sw[i];
        for (std::size_t j = i + 1; j < n && sw[j].minY <= a.maxY; ++j) {
            const SweepEntry& b = sw[j];
            if ((b.minX > a.maxX) | (b.maxX < a.minX)) continue;  // one branch: it is hard to predict
            if (a.obj == b.obj) continue;
            // Same test as Collider::overlaps, on the bounds just computed.
            if (!detail::boundsOverlap(a.circle, {a.minX, a.minY, a.maxX, a.maxY}, b.circle,
                                       {b.minX, b.minY, b.maxX, b.maxY}))
                continue;
            std::uint64_t key =
                a.id < b.id ? (std::uint64_t(a.id) << 32 | b.id) : (std::uint64_t(b.id) << 32 | a.id);
            found_.push_back({key, a.c, b.c});
        }
    }
    pairCount_ = found_.size();
    pairSetBuild(newPairs_, found_);
    // Pairs missing from last frame's set have just started to overlap; they
    // are told in key order (collider creation order).
    auto firstOld = std::partition(found_.begin(), found_.end(),
                                   [&](const FoundPair& f) { return !pairSetHas(pairs_, f.key); });
    found_.erase(firstOld, found_.end());
    std::sort(found_.begin(), found_.end(),
              [](const FoundPair& x, const FoundPair& y) { return x.key < y.key; });
    pairs_.swap(newPairs_);
    std::vector<FoundPair> entering;
    entering.swap(found_);  // the scratch goes back after the hooks

    auto notify = [](GameObject* self, GameObject* other) {
        for (std::size_t i = 0; i < self->components().size(); ++i) {
            if (!self->activeInHierarchy() || !other->activeInHierarchy()) return;
            Component* c = self->components()[i].get();
            if (c->isBehaviour() && !c->dead_) static_cast<Behaviour*>(c)->onContact(*other);
        }
    };
    for (auto& e : entering) {
        GameObject* a = e.a->gameObject();
        GameObject* b = e.b->gameObject();
        notify(a, b);
        notify(b, a);
    }
    entering.clear();
    found_.swap(entering);
}

}  // namespace eng
