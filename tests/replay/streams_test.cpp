// Every spawner draws from its own stream of the run's seed: the layout is a
// function of the seed alone, whatever else takes numbers from the process
// generator meanwhile (powers picked or fired, birds hit).
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "game/game_state.h"
#include "game/replay/replay_state.h"
#include "game/run/partida_actual.h"
#include "game/world/spawners.h"

#include <gtest/gtest.h>

using namespace cumulo;

namespace {

// One spawn as text and numbers, so the lists of two separate runs can be compared after their
// logs are gone. The defaulted equality compares t and x exactly, so the smallest drift in time or
// position counts as a different layout.
struct Spawn {
    float t;
    std::string name;
    float x;
    bool operator==(const Spawn&) const = default;
};

eng::TemplatePtr bare(const std::string& name) { return std::make_shared<eng::Template>(name); }

// Two minutes of every timed spawner climbing past one anchor.
std::vector<Spawn> layout(std::uint64_t seed, bool noisy) {
    // Declared first, because starting the run's seed below clears the spawn log, which needs a
    // live GameState.
    GameState state;
    eng::Engine engine;
    eng::Platform platform;
    engine.setPlatform(&platform);
    // The process generator starts from the same point in each call, so two calls differ only by
    // the run's seed and the noisy draws.
    eng::Random::seed(7);
    RunSeed& runSeed = replayState().runSeed;
    runSeed.startWith(seed);
    eng::GameObject* ancla = engine.scene().create("Ancla");
    engine.scene().create("Coins")->addWith<CoinGenerador>([&](CoinGenerador& g) {
        g.ubicacion = ancla;
        g.coin = bare("Coin");
    });
    engine.scene().create("Combs")->addWith<CombGenerador>([&](CombGenerador& g) {
        g.ubicacion = ancla;
        g.item1 = bare("Comb1");
        g.item3 = bare("Comb3");
        g.item6 = bare("Comb6");
    });
    engine.scene().create("Nubes")->addWith<GeneradorNubes>([&](GeneradorNubes& g) {
        g.ubicacion = ancla;
        g.nube = bare("Nube");
    });
    engine.scene().create("Aves")->addWith<BerdCreador>([&](BerdCreador& g) {
        for (int i = 0; i < 4; ++i) {
            g.aves.push_back(bare("AveR" + std::to_string(i)));
            g.avesLeft.push_back(bare("AveL" + std::to_string(i)));
        }
        g.ubicacion = ancla;
        g.ubicacionLeft = ancla;
    });
    engine.scene().create("Poderes")->addWith<PoderGenerador>([&](PoderGenerador& g) {
        g.ubicacion = ancla;
        g.ActivaPoder = bare("ItemPoder");
    });
    // 7200 steps of 1/60 s make the two minutes, and the anchor rises 0.1 a step, 720 units in
    // total.
    for (int f = 0; f < 120 * 60; ++f) {
        // f % 7 gives 0 to 6 extra draws before a step, 21 over seven steps, so the noise shifts
        // the process generator by an uneven amount.
        if (noisy)
            for (int k = 0; k < f % 7; ++k) eng::Random::range(0, 100);
        eng::Vec3 p = ancla->localPosition();
        p.y += 0.1f;
        ancla->setLocalPosition(p);
        engine.step(1.0 / 60.0);
    }
    std::vector<Spawn> out;
    const SpawnLog& log = replayState().spawnLog;
    for (const SpawnLog::Entry& e : log.entries()) out.push_back({e.t, log.name(e.name), e.x});
    return out;
}

TEST(RandomStreams, TheLayoutIsTheSeedsAloneWhateverElseDrawsNumbers) {
    std::vector<Spawn> quiet = layout(12345, false);
    // Guards the equality below, which two empty lists would also pass.
    ASSERT_GT(quiet.size(), 200u);
    EXPECT_EQ(layout(12345, true), quiet);
    EXPECT_NE(layout(12346, false), quiet);
}

TEST(RandomStreams, StreamsOfOneSeedDifferByKindAndInstanceButRepeat) {
    GameState gameState;  // the spawn log a run start clears
    RunSeed runSeed;
    runSeed.startWith(99);
    eng::RandomStream coinA = runSeed.stream("CoinGenerador");
    eng::RandomStream coinB = runSeed.stream("CoinGenerador");
    eng::RandomStream nube = runSeed.stream("GeneradorNubes");
    // The second CoinGenerador request gives a separate instance, so b differs from a although
    // kind and seed are the same.
    std::uint64_t a = coinA.next64(), b = coinB.next64(), n = nube.next64();
    EXPECT_NE(a, b);
    EXPECT_NE(a, n);
    // Starting again also restarts the instance count, so the first CoinGenerador request yields a
    // again and the second yields b.
    runSeed.startWith(99);
    EXPECT_EQ(runSeed.stream("CoinGenerador").next64(), a);
    EXPECT_EQ(runSeed.stream("CoinGenerador").next64(), b);
}

TEST(RandomStreams, AForcedSeedIsUsedOnceThenRunsDrawTheirOwn) {
    GameState gameState;  // the spawn log a run start clears
    RunSeed runSeed;
    runSeed.force(777);
    // start() uses up the forced seed, so forced() is false right after it and the next start()
    // draws another.
    EXPECT_EQ(runSeed.start(), 777u);
    EXPECT_FALSE(runSeed.forced());
    EXPECT_NE(runSeed.start(), 777u);
}

}  // namespace
