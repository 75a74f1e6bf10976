#include "engine/engine.h"

#include <algorithm>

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
std::uint64_t currentFrame() { return g_current ? g_current->time().frameCount : 0; }

Engine::Engine() : scene_(std::make_unique<Scene>(this)), prevCurrent_(g_current) { g_current = this; }

Engine::~Engine() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    invocations_.clear();
    sweep_.clear();
    scene_.reset();
    g_current = prevCurrent_;
}

Vec2 Engine::screenToReference(Vec2 px) const {
    return {px.x * kRefWidth / static_cast<float>(screenWidth), px.y * kRefHeight / static_cast<float>(screenHeight)};
}

Vec2 Engine::referenceToScreen(Vec2 r) const {
    return {r.x * static_cast<float>(screenWidth) / kRefWidth, r.y * static_cast<float>(screenHeight) / kRefHeight};
}

Camera* Engine::mainCamera() const {
    Camera* found = nullptr;
    scene_->forEach([&](GameObject& o) {
        if (!o.activeInHierarchy()) return true;
        for (auto& c : o.components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (cam && cam->main) {
                found = cam;
                return false;
            }
        }
        return true;
    });
    return found;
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
    time_.time += realDt * time_.timeScale;

    platform_->pollInput(input_);
    runControls();
    runStarts();
    runFrames();
    runInvocations();
    runRoutines();
    runAnimators();
    runAudio();
    runContacts();
    scene_->processDestroys();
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
        if (c && pressed == c->gameObject()) {
            GameObject* o = c->gameObject();
            for (std::size_t i = 0; i < o->components().size(); ++i) {
                if (!o->activeInHierarchy()) break;
                Component* comp = o->components()[i].get();
                if (comp->isBehaviour() && !comp->dead_) static_cast<Behaviour*>(comp)->onTapped();
            }
        }
    }
}

void Engine::runStarts() {
    auto& bs = scene_->behaviours_;
    std::size_t n = bs.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = bs[i];
        if (b->dead_ || b->started_ || !b->created_ || !b->enabledState_) continue;
        if (!b->gameObject()->activeInHierarchy()) continue;
        b->started_ = true;
        b->onStart();
    }
}

void Engine::runFrames() {
    auto& bs = scene_->behaviours_;
    std::size_t n = bs.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = bs[i];
        if (b->dead_ || !b->started_ || !b->enabledState_) continue;
        if (!b->gameObject()->activeInHierarchy()) continue;
        b->onFrame();
    }
}

void Engine::addInvocation(Behaviour* b, std::function<void()> fn, float delay, std::string name) {
    invocations_.push_back({b, std::move(fn), std::move(name), time_.time + std::max(0.0f, delay), ++invokeSeq_});
}

void Engine::dropInvocations(Behaviour* b, const std::string* name) {
    std::erase_if(invocations_,
                  [&](const Invocation& inv) { return inv.owner == b && (!name || inv.name == *name); });
}

bool Engine::hasInvocations(const Behaviour* b) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& i) { return i.owner == b; });
}

void Engine::runInvocations() {
    // Only what was scheduled before this phase: a zero delay set here runs next frame.
    std::uint64_t limit = invokeSeq_;
    while (true) {
        std::size_t best = invocations_.size();
        for (std::size_t i = 0; i < invocations_.size(); ++i) {
            const Invocation& inv = invocations_[i];
            if (inv.seq > limit || inv.due > time_.time + kTimeEps) continue;
            if (best == invocations_.size() || inv.due < invocations_[best].due ||
                (inv.due == invocations_[best].due && inv.seq < invocations_[best].seq))
                best = i;
        }
        if (best == invocations_.size()) return;
        Invocation inv = std::move(invocations_[best]);
        invocations_.erase(invocations_.begin() + static_cast<long>(best));
        if (!inv.owner->dead_) inv.fn();
    }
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
            case WaitKind::Scaled: ready = time_.time + kTimeEps >= st.until; break;
            case WaitKind::Realtime: ready = time_.realtime + kTimeEps >= st.until; break;
            case WaitKind::NextFrame: ready = time_.frameCount > st.frame; break;
            case WaitKind::None: ready = true; break;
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
        double len = clipLength ? clipLength(s->clip) : 0;
        if (time_.realtime - s->startedAt_ + kTimeEps >= len) s->playing_ = false;
    }
}

void Engine::purgeDeadColliders() {
    std::erase_if(sweep_, [](const SweepEntry& e) { return e.c->dead_; });
}

void Engine::runContacts() {
    // Sort-and-sweep along y: the world is a tall narrow strip, so y separates
    // best; the order barely changes between frames, so insertion sort is cheap.
    for (auto& e : sweep_) {
        Collider* c = e.c;
        if (!c->enabled || !c->gameObject()->activeInHierarchy()) {
            e.c = nullptr;
            continue;
        }
        c->bounds(e.minX, e.minY, e.maxX, e.maxY);
    }
    std::erase_if(sweep_, [](const SweepEntry& e) {
        if (e.c) return false;
        return true;
    });
    for (auto& e : sweep_) e.c->inSweep_ = true;
    for (Collider* c : scene_->colliders_) {
        if (c->inSweep_ || !c->enabled || !c->gameObject()->activeInHierarchy()) continue;
        SweepEntry e{c, 0, 0, 0, 0};
        c->bounds(e.minX, e.minY, e.maxX, e.maxY);
        sweep_.push_back(e);
    }
    for (std::size_t i = 1; i < sweep_.size(); ++i) {
        SweepEntry e = sweep_[i];
        std::size_t j = i;
        while (j > 0 && sweep_[j - 1].minY > e.minY) {
            sweep_[j] = sweep_[j - 1];
            --j;
        }
        sweep_[j] = e;
    }
    for (auto& e : sweep_) e.c->inSweep_ = false;

    newPairs_.clear();
    struct Entering {
        Collider* a;
        Collider* b;
    };
    std::vector<Entering> entering;
    std::vector<std::pair<std::uint64_t, std::pair<Collider*, Collider*>>> found;
    for (std::size_t i = 0; i < sweep_.size(); ++i) {
        const SweepEntry& a = sweep_[i];
        for (std::size_t j = i + 1; j < sweep_.size() && sweep_[j].minY <= a.maxY; ++j) {
            const SweepEntry& b = sweep_[j];
            if (b.minX > a.maxX || b.maxX < a.minX) continue;
            if (a.c->gameObject() == b.c->gameObject()) continue;
            if (!a.c->overlaps(*b.c)) continue;
            std::uint32_t ia = a.c->colliderId(), ib = b.c->colliderId();
            std::uint64_t key = ia < ib ? (std::uint64_t(ia) << 32 | ib) : (std::uint64_t(ib) << 32 | ia);
            found.push_back({key, {a.c, b.c}});
        }
    }
    std::sort(found.begin(), found.end(), [](auto& x, auto& y) { return x.first < y.first; });
    newPairs_.reserve(found.size());
    std::size_t p = 0;
    for (auto& f : found) {
        newPairs_.push_back(f.first);
        while (p < pairs_.size() && pairs_[p] < f.first) ++p;
        if (p < pairs_.size() && pairs_[p] == f.first) continue;
        entering.push_back({f.second.first, f.second.second});
    }
    pairs_.swap(newPairs_);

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
}

}  // namespace eng
