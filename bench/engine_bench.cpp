// The engine's frame step and its trigger broadphase on a scrolling world:
// a strip 6 units wide, objects spread over 60 units of height, drifting down
// and wrapping round, as hazards and coins do during a run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/engine.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr float kWidth = 6.0f;
constexpr float kHeight = 60.0f;

// Small deterministic generator so every run sees the same world.
struct Lcg {
    std::uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

// Drifts down and wraps to the top.
class Scroller : public eng::Cloneable<Scroller, eng::Behaviour> {
public:
    float speed = 1;
    void onFrame() override {
        eng::Vec3 p = gameObject()->localPosition();
        p.y -= speed * eng::time().deltaTime;
        if (p.y < 0) p.y += kHeight;
        gameObject()->setLocalPosition(p);
    }
};

class Spinner : public eng::Cloneable<Spinner, eng::Behaviour> {
public:
    void onFrame() override {
        gameObject()->setLocalRotation(gameObject()->localRotation() + 90 * eng::time().deltaTime);
    }
};

class Counter : public eng::Cloneable<Counter, eng::Behaviour> {
public:
    int frames = 0, contacts = 0;
    void onFrame() override { ++frames; }
    void onContact(eng::GameObject&) override { ++contacts; }
};

// Fills the strip with n colliders; with behaviours they move themselves.
// `height` is how far along y they spread.
std::vector<eng::GameObject*> buildWorld(eng::Engine& e, int n, bool withBehaviours, float height = kHeight) {
    Lcg rng{12345};
    std::vector<eng::GameObject*> objs;
    objs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        eng::GameObject* o = e.scene().create("Item");
        o->setLocalPosition({(rng.next() - 0.5f) * kWidth, rng.next() * height, 0});
        auto* c = o->add<eng::Collider>();
        if (i % 3 == 0) {
            c->shape = eng::Collider::Shape::Circle;
            c->radius = 0.25f;
        } else {
            c->size = {0.5f, 0.5f};
        }
        if (withBehaviours) {
            o->add<Scroller>()->speed = 1.0f + 2.0f * rng.next();
            o->add<Spinner>();
            o->add<Counter>();
        }
        objs.push_back(o);
    }
    e.step(kDt);  // begin the scene and settle the first contacts
    return objs;
}

// The same drift as Scroller, done from outside for scenes without behaviours.
void drift(std::vector<eng::GameObject*>& objs, std::vector<float>& speeds, float height = kHeight) {
    for (std::size_t i = 0; i < objs.size(); ++i) {
        eng::Vec3 p = objs[i]->localPosition();
        p.y -= speeds[i] * static_cast<float>(kDt);
        if (p.y < 0) p.y += height;
        objs[i]->setLocalPosition(p);
    }
}

std::vector<float> speedsFor(std::size_t n) {
    Lcg rng{777};
    std::vector<float> s(n);
    for (auto& v : s) v = 1.0f + 2.0f * rng.next();
    return s;
}

void BM_FrameStep(benchmark::State& state) {
    eng::Engine e;
    auto objs = buildWorld(e, static_cast<int>(state.range(0)), true);
    for (auto _ : state) e.step(kDt);
    state.counters["pairs"] = static_cast<double>(e.contactPairs());
    state.counters["colliders"] = static_cast<double>(objs.size());
}

// The broadphase as the engine runs it: a frame of a scene with nothing but
// moving colliders (the drift is the same work as in the naive loop below).
void BM_BroadphaseEngine(benchmark::State& state) {
    eng::Engine e;
    auto objs = buildWorld(e, static_cast<int>(state.range(0)), false);
    auto speeds = speedsFor(objs.size());
    for (auto _ : state) {
        drift(objs, speeds);
        e.step(kDt);
    }
    state.counters["pairs"] = static_cast<double>(e.contactPairs());
}

// The same with the strip growing with the count (the density of 300 objects
// over 60 units): the broadphase's own cost, apart from a fixed strip's
// overlapping pairs growing with the square of the count.
void BM_BroadphaseEngineSameDensity(benchmark::State& state) {
    eng::Engine e;
    const float height = kHeight * static_cast<float>(state.range(0)) / 300.0f;
    auto objs = buildWorld(e, static_cast<int>(state.range(0)), false, height);
    auto speeds = speedsFor(objs.size());
    for (auto _ : state) {
        drift(objs, speeds, height);
        e.step(kDt);
    }
    state.counters["pairs"] = static_cast<double>(e.contactPairs());
}

// Only reacts to contacts: nothing of its own to do per frame.
class Pickup : public eng::Cloneable<Pickup, eng::Behaviour> {
public:
    int contacts = 0;
    void onContact(eng::GameObject&) override { ++contacts; }
};

// A run as the game has it: pick-ups standing in rows (a row is a holder with
// its slots as children, as the pattern templates build them), most of the
// world still, a tenth of the rows drifting, at the density of 300 objects
// over 60 units. The engine's share of a frame that mostly reads transforms
// nobody changed.
void BM_FrameStepMostlyStill(benchmark::State& state) {
    eng::Engine e;
    Lcg rng{4242};
    const int n = static_cast<int>(state.range(0));
    const float height = kHeight * static_cast<float>(n) / 300.0f;
    constexpr int kPerRow = 3;
    std::vector<eng::GameObject*> rows;
    for (int i = 0; i < n; i += kPerRow) {
        eng::GameObject* row = e.scene().create("Row");
        row->setLocalPosition({0, rng.next() * height, 0});
        for (int k = 0; k < kPerRow; ++k) {
            eng::GameObject* slot = e.scene().create("Slot", row);
            slot->setLocalPosition({(static_cast<float>(k) - 1) * 1.5f, 0, 0});
            slot->add<eng::Collider>()->size = {0.5f, 0.5f};
            slot->add<Pickup>();
        }
        if (rows.size() % 10 == 0) row->add<Scroller>()->speed = 1.0f + 2.0f * rng.next();
        rows.push_back(row);
    }
    e.step(kDt);
    for (auto _ : state) e.step(kDt);
    state.counters["pairs"] = static_cast<double>(e.contactPairs());
}

// All pairs tested with the same overlap check.
void BM_BroadphaseNaive(benchmark::State& state) {
    eng::Engine e;
    auto objs = buildWorld(e, static_cast<int>(state.range(0)), false);
    auto speeds = speedsFor(objs.size());
    std::vector<const eng::Collider*> cols;
    for (auto* o : objs) cols.push_back(o->get<eng::Collider>());
    std::size_t pairs = 0;
    for (auto _ : state) {
        drift(objs, speeds);
        pairs = 0;
        for (std::size_t i = 0; i < cols.size(); ++i)
            for (std::size_t j = i + 1; j < cols.size(); ++j)
                if (cols[i]->overlaps(*cols[j])) ++pairs;
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
}

BENCHMARK(BM_FrameStep)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameStepMostlyStill)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BroadphaseEngine)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BroadphaseEngineSameDensity)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BroadphaseNaive)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
