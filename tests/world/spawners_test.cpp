/*
 * Plays the spawners in small scenes and checks when they create, where the copies stand and which
 * template a draw picks. A spawner gets an anchor and bare templates, the engine is stepped, and
 * the children that appear under the spawner's object are read as its output. The run state in
 * game() is the shared input: life, distance and delay bounds are written there between steps. A
 * component starts only in a step, so delays are measured from the time after the first one.
 * Random results are held to limits or to shares over many draws.
 */
#include "game/world/spawners.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "game/game_state.h"
#include "game/hazards/enemigos.h"
#include "support/world_fixture.h"

using namespace cumulo;
using cumulo_test::WorldTest;

namespace {

// Compares with a small tolerance because the positions are floats that may carry rounding from
// the anchor and parent arithmetic.
bool inLane(float x) {
    for (float l : kCarrilX)
        if (std::fabs(x - l) < 1e-5f) return true;
    return false;
}

// Reads creations through kids(), which leaves out objects waiting to be destroyed, so a test can
// clear one batch and wait for the next.
class SpawnerTest : public WorldTest {
protected:
    // Steps frame by frame until `parent` holds a child; the game time then, or -1.
    double firstCreation(eng::GameObject* parent, double maxSeconds) {
        // The limit is a point in game time, not a duration, so callers add their wait to now(). A
        // step comes before the first look: children that are already there are reported one frame
        // late, and callers must rule them out first.
        while (now() < maxSeconds) {
            step();
            if (!kids(parent).empty()) return now();
        }
        return -1;
    }

    // Each repeating spawner on its own object, with one anchor and bare templates.
    eng::GameObject* makeSpawner(const std::string& kind, eng::GameObject* ancla) {
        // The spawner is the only component added here, and the chain tests rely on that when they
        // take the front component as the spawner.
        eng::GameObject* o = scene().create("Gen" + kind);
        if (kind == "coin") {
            o->addWith<CoinGenerador>([&](CoinGenerador& g) {
                g.ubicacion = ancla;
                g.coin = bare("Coin", "Coin");
            });
        } else if (kind == "comb") {
            o->addWith<CombGenerador>([&](CombGenerador& g) {
                g.ubicacion = ancla;
                // All six items share one template, so whichever is drawn, a tick creates
                // something and the timing can be read from the children.
                g.item1 = g.item2 = g.item3 = g.item4 = g.item5 = g.item6 = bare("Comb");
            });
        } else if (kind == "nube") {
            o->addWith<GeneradorNubes>([&](GeneradorNubes& g) {
                g.ubicacion = ancla;
                g.nube = bare("Nube", "Nubes");
            });
        } else if (kind == "aves") {
            o->addWith<BerdCreador>([&](BerdCreador& g) {
                for (int i = 0; i < 4; ++i) {
                    g.aves.push_back(bare("AveR" + std::to_string(i)));
                    g.avesLeft.push_back(bare("AveL" + std::to_string(i)));
                }
                g.ubicacion = ancla;
                g.ubicacionLeft = ancla;
            });
        } else if (kind == "poder") {
            o->addWith<PoderGenerador>([&](PoderGenerador& g) {
                g.ubicacion = ancla;
                g.ActivaPoder = bare("ItemPoder", "ActivarPoder");
            });
        }
        return o;
    }
};

// ---- first work of each chain ---------------------------------------------------

struct FirstCase {
    // Picks the branch in makeSpawner and also serves as the test's name, so it must be a valid
    // name for a test.
    const char* kind;
    double earliest;  // seconds after the spawner starts
    double latest;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const FirstCase& c, std::ostream* os) { *os << c.kind; }

class FirstWork : public SpawnerTest, public ::testing::WithParamInterface<FirstCase> {};

// Both limits count from the step in which the spawner starts. Equal limits stand for a fixed
// delay, and the power item's 1 to 30 s for a random one.
TEST_P(FirstWork, ComesAtItsScheduledDelayAfterTheStart) {
    const FirstCase& c = GetParam();
    eng::GameObject* g = makeSpawner(c.kind, anchorAt({0, 10, 0}));
    step();  // the spawner starts here
    double start = now();
    // Coins appear in the starting step itself, so the children are looked at first; firstCreation
    // would step again and report them a frame late. The extra second lets a late creation fail on
    // its time instead of as nothing created.
    double at = kids(g).empty() ? firstCreation(g, start + c.latest + 1) : start;
    ASSERT_GE(at, 0) << "nothing created";
    EXPECT_GE(at - start, c.earliest - 1e-6);
    // Work happens on a whole frame at or after its due time, hence the two frames of slack.
    EXPECT_LE(at - start, c.latest + 2 * kDt);
}

INSTANTIATE_TEST_SUITE_P(Spawners, FirstWork,
                         ::testing::Values(FirstCase{"coin", 0, 0}, FirstCase{"comb", 3, 3},
                                           FirstCase{"nube", 2, 2}, FirstCase{"aves", 10, 10},
                                           FirstCase{"poder", 1, 30}),
                         [](const auto& info) { return std::string(info.param.kind); });

// ---- the chains keep ticking whatever the run state -------------------------------

class ChainWhileDead : public SpawnerTest, public ::testing::WithParamInterface<const char*> {};

// A dead character must suppress the creation but not the rescheduling, or the spawner would stay
// silent after a revival.
TEST_P(ChainWhileDead, CreatesNothingWhileDeadAndResumesAfterARevival) {
    eng::GameObject* g = makeSpawner(GetParam(), anchorAt({0, 10, 0}));
    // Set before the first step, because the coin spawner would otherwise create a column as it
    // starts.
    game().partidaActual.conVida = false;
    step();
    // 120 s go past the longest first delay of 30 s, so each kind has had at least one tick while
    // dead.
    run(120);
    EXPECT_TRUE(kids(g).empty());
    auto* b = static_cast<eng::Behaviour*>(g->components().front().get());
    EXPECT_TRUE(b->isInvoking()) << "the chain must keep its one pending tick";
    // A chain that scheduled itself twice in a tick would still count as invoking, so the entries
    // owned by this spawner are counted too.
    std::size_t pending = 0;
    for (auto& inv : engine.invocations())
        if (inv.owner == b) ++pending;
    EXPECT_EQ(pending, 1u);

    game().partidaActual.conVida = true;  // a revival
    // The longest gap is the power item's 100 s, so at least one tick falls after the revival.
    run(101);                             // longer than the slowest chain's delay
    EXPECT_FALSE(kids(g).empty());
}

INSTANTIATE_TEST_SUITE_P(Spawners, ChainWhileDead, ::testing::Values("coin", "comb", "nube", "aves", "poder"));

class ChainWithoutAnchor : public SpawnerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ChainWithoutAnchor, SkipsTheTickButKeepsTheSchedule) {
    eng::GameObject* g = makeSpawner(GetParam(), nullptr);
    step();
    // Longer than the longest first delay of 30 s, so at least one tick has met the empty anchor.
    // A tick that returned before rescheduling would leave nothing pending.
    run(60);
    EXPECT_TRUE(kids(g).empty());
    EXPECT_TRUE(static_cast<eng::Behaviour*>(g->components().front().get())->isInvoking());
}

INSTANTIATE_TEST_SUITE_P(Spawners, ChainWithoutAnchor, ::testing::Values("coin", "comb", "nube", "poder"));

TEST_F(SpawnerTest, CloudsWithoutATemplateSkipTheirTicks) {
    eng::GameObject* g = scene().create("GenNubes");
    // Here the anchor is set and only the template is left empty. The first tick comes at 2 s, so
    // the 10 s below contain several.
    auto* gen = g->addWith<GeneradorNubes>([&](GeneradorNubes& n) { n.ubicacion = anchorAt({0, 10, 0}); });
    step();
    run(10);
    EXPECT_TRUE(kids(g).empty());
    EXPECT_TRUE(gen->isInvoking());
}

// ---- where things appear ------------------------------------------------------------

TEST_F(SpawnerTest, ACoinColumnIsOneLaneOfFiveToFortyNineCoinsStepping0_8AboveTheAnchor) {
    // The anchor stands off the centre, and the column's x is still held to the lane values
    // themselves. Only the height comes from the anchor.
    eng::GameObject* ancla = anchorAt({0.7f, 12, 0});
    eng::GameObject* g = makeSpawner("coin", ancla);
    step();
    std::set<std::size_t> sizes;
    for (int col = 0; col < 40; ++col) {
        auto coins = kids(g);
        ASSERT_GE(coins.size(), 5u);
        ASSERT_LE(coins.size(), 49u);
        sizes.insert(coins.size());
        float x = coins.front()->position().x;
        EXPECT_TRUE(inLane(x)) << x;
        for (std::size_t k = 0; k < coins.size(); ++k) {
            EXPECT_FLOAT_EQ(coins[k]->position().x, x);
            // The first coin stands one step above the anchor: 12.8, then 13.6, up to 51.2 for a
            // column of 49.
            EXPECT_NEAR(coins[k]->position().y, 12 + 0.8f * static_cast<float>(k + 1), 1e-4);
            EXPECT_EQ(coins[k]->position().z, 0);
            EXPECT_EQ(coins[k]->rotation(), 0);
            EXPECT_EQ(coins[k]->parent(), g);
        }
        // The old column must go before the wait, since firstCreation returns as soon as it finds
        // a child.
        for (auto* c : coins) c->destroy();
        // The next column comes 0.5 to 3 s later.
        step();
        // Taken one frame after the old column was seen, so the measured gap can fall short of the
        // real one. The lower limit below allows for that.
        double t0 = now();
        double at = firstCreation(g, t0 + 4);
        ASSERT_GT(at, 0);
        EXPECT_GE(at - t0, 0.5 - 2 * kDt);
        EXPECT_LE(at - t0, 3.0 + 2 * kDt);
    }
    // 45 counts are possible and 40 columns are drawn, so more than ten different ones is a loose
    // demand that a fixed count would still fail.
    EXPECT_GT(sizes.size(), 10u) << "the count is drawn anew for every column";
}

TEST_F(SpawnerTest, CloudsAppearAtTheAnchorHeightAnywhereAcrossThePlayArea) {
    eng::GameObject* g = makeSpawner("nube", anchorAt({1, 8, 0}));
    step();
    // After the first cloud at 2 s, 398 s remain: about 306 clouds at gaps of 1.3 s and 995 at 0.4
    // s. The limits of 300 and 1000 enclose both.
    run(400);
    auto nubes = kids(g);
    ASSERT_GT(nubes.size(), 300u);  // one every 0.4 to 1.3 s
    EXPECT_LT(nubes.size(), 1000u);
    // The limits start crossed, so the first cloud replaces both.
    float lo = 10, hi = -10;
    for (auto* n : nubes) {
        EXPECT_FLOAT_EQ(n->position().y, 8);
        lo = std::min(lo, n->position().x);
        hi = std::max(hi, n->position().x);
    }
    // The outer limits hold for each cloud, while the inner ones at 2.0 demand that the draws
    // really spread. The anchor's x of 1 must not count, as it would push clouds past 2.3.
    EXPECT_GE(lo, -2.3f);
    EXPECT_LE(hi, 2.3f);
    EXPECT_LT(lo, -2.0f);
    EXPECT_GT(hi, 2.0f);
}

TEST_F(SpawnerTest, PowerItemsComeInALaneAtTheAnchorEveryTwentyToAHundredSeconds) {
    eng::GameObject* g = makeSpawner("poder", anchorAt({0.5f, 9, 0}));
    step();
    // At the slowest, the first item comes at 30 s and eleven more at gaps of 100 s, which makes
    // 12. At the fastest, the first comes at 1 s and 59 more at gaps of 20 s, which makes 60.
    run(1200);
    auto items = kids(g);
    // First within 30 s, then one every 20 to 100 s.
    EXPECT_GE(items.size(), 12u);
    EXPECT_LE(items.size(), 61u);
    for (auto* i : items) {
        EXPECT_TRUE(inLane(i->position().x));
        EXPECT_FLOAT_EQ(i->position().y, 9);
        EXPECT_EQ(i->tag, "ActivarPoder");
    }
}

// The two sides have anchors and templates of their own, so the names and positions of the birds
// tell which list and which anchor a flock used.
TEST_F(SpawnerTest, AFlockSharesOneHeightAndStandsTwoFourSixBeyondItsAnchor) {
    eng::GameObject* right = anchorAt({3, 20, 0}, "Derecha");
    eng::GameObject* left = anchorAt({-3, 20, 0}, "Izquierda");
    eng::GameObject* g = scene().create("GenAves");
    g->addWith<BerdCreador>([&](BerdCreador& b) {
        for (int i = 0; i < 4; ++i) {
            b.aves.push_back(bare("AveR" + std::to_string(i)));
            b.avesLeft.push_back(bare("AveL" + std::to_string(i)));
        }
        b.ubicacion = right;
        b.ubicacionLeft = left;
    });
    step();
    std::map<char, int> sides;
    std::set<std::string> names;
    std::set<std::size_t> sizes;
    for (int flock = 0; flock < 60; ++flock) {
        // Only the new flock may be among the children when it is examined, so the previous one is
        // destroyed and a step passes before the wait.
        for (auto* c : kids(g)) c->destroy();
        step();
        // The wait covers the longest gap of 9 s and also the first flock, which comes 10 s after
        // the start.
        ASSERT_GT(firstCreation(g, now() + 10), 0);
        auto birds = kids(g);
        ASSERT_GE(birds.size(), 1u);
        ASSERT_LE(birds.size(), 3u);
        sizes.insert(birds.size());
        // The fourth letter of the name is the side: R in AveR0, L in AveL0.
        char side = birds.front()->name[3];
        sides[side]++;
        float ax = side == 'R' ? 3.0f : -3.0f;
        float dir = side == 'R' ? 1.0f : -1.0f;
        float y = birds.front()->position().y;
        // With the anchors at 20, the shared height lies between 1 below and 13 above them.
        EXPECT_GE(y, 19.0f);
        EXPECT_LE(y, 33.0f);
        for (std::size_t i = 0; i < birds.size(); ++i) {
            EXPECT_EQ(birds[i]->name[3], side) << "a flock uses its own side's list";
            names.insert(birds[i]->name);
            EXPECT_FLOAT_EQ(birds[i]->position().y, y);
            // Birds line up away from the play area: at 5, 7 and 9 on the right and at -5, -7 and
            // -9 on the left.
            EXPECT_FLOAT_EQ(birds[i]->position().x, ax + dir * 2.0f * static_cast<float>(i + 1));
        }
    }
    EXPECT_GT(sides['R'], 10);
    EXPECT_GT(sides['L'], 10);
    EXPECT_EQ(sizes.size(), 3u);
    EXPECT_EQ(names.size(), 8u) << "all four templates of both lists are used";
}

TEST_F(SpawnerTest, FlocksFollowEachOtherEveryFiveToNineWholeSeconds) {
    eng::GameObject* g = makeSpawner("aves", anchorAt({0, 0, 0}));
    step();
    double start = now();
    ASSERT_GT(firstCreation(g, start + 11), 0);
    std::set<long> gaps;
    double last = now();
    for (int i = 0; i < 40; ++i) {
        // Flocks are not destroyed here, so a new one shows as a growing count, whatever its size.
        std::size_t before = kids(g).size();
        while (kids(g).size() == before) step();
        double gap = now() - last;
        last = now();
        // The measured gap is off by up to a frame or so, and rounding gives the whole number of
        // seconds that was drawn.
        gaps.insert(std::lround(gap));
        EXPECT_NEAR(gap, std::round(gap), 2 * kDt);
    }
    // The set is ordered, so its ends are the shortest and longest gap. Forty draws must reach
    // both 5 and 9, not just stay between them.
    EXPECT_EQ(*gaps.begin(), 5);
    EXPECT_EQ(*gaps.rbegin(), 9);
}

// ---- the combination draw -------------------------------------------------------------

struct CombCase {
    const char* name;
    unsigned setMask;                     // bit i: item(i+1) is set
    // The shares may add up to less than 1; the rest are ticks that create nothing.
    std::map<std::string, double> share;  // expected share of ticks per template
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const CombCase& c, std::ostream* os) { *os << c.name; }

class CombDraw : public SpawnerTest, public ::testing::WithParamInterface<CombCase> {};

// Each tick draws one of six items with equal chance. A draw that lands on an empty item takes
// item6 instead, and if that is empty too the tick creates nothing but the chain goes on.
TEST_P(CombDraw, FallsBackToItem6AndCreatesNothingWithoutIt) {
    const CombCase& c = GetParam();
    eng::GameObject* g = scene().create("GenComb");
    auto* gen = g->addWith<CombGenerador>([&](CombGenerador& cg) {
        cg.ubicacion = anchorAt({0.4f, 15, 0});
        // Pointers to the six fields let the mask fill them by index; an item whose bit is clear
        // stays empty.
        eng::TemplatePtr* slots[] = {&cg.item1, &cg.item2, &cg.item3, &cg.item4, &cg.item5, &cg.item6};
        for (int i = 0; i < 6; ++i)
            if (c.setMask & (1u << i)) *slots[i] = bare("item" + std::to_string(i + 1));
    });
    // Equal bounds remove the random delay, so the number of ticks is known and the counts can be
    // turned into shares. They are set before the first step so that no delay is drawn from the
    // default bounds.
    game().partidaActual.timeItemBadMin = game().partidaActual.timeItemBadMax = 1.0f;  // one tick a second
    step();
    // The first tick comes at 3 s and the rest one second apart. A tick more or less at the end
    // changes a share by under 0.001.
    run(3.0 + 1200);
    std::map<std::string, int> seen;
    auto made = kids(g);
    for (auto* o : made) {
        seen[o->name]++;
        // The anchor's x is 0.4, yet the combination stands at 0: only the height is taken from
        // the anchor.
        EXPECT_FLOAT_EQ(o->position().x, 0);
        EXPECT_FLOAT_EQ(o->position().y, 15);
    }
    const double ticks = 1200;
    // The first loop catches templates that should not appear, the second those that appear too
    // seldom or too often. A template never seen counts as 0 there and fails.
    for (auto& [name, n] : seen) EXPECT_TRUE(c.share.count(name)) << name << " should never be chosen";
    for (auto& [name, share] : c.share) EXPECT_NEAR(seen[name] / ticks, share, 0.05) << name;
    EXPECT_TRUE(gen->isInvoking());
}

// Mask 0x3B clears the bit of item3, so its sixth goes to item6, which then has 2/6. Mask 0x1B
// clears item6 as well, so those two sixths create nothing and the four shares add up to 4/6.
INSTANTIATE_TEST_SUITE_P(
    Draws, CombDraw,
    ::testing::Values(CombCase{"all_set",
                               0x3F,
                               {{"item1", 1 / 6.0},
                                {"item2", 1 / 6.0},
                                {"item3", 1 / 6.0},
                                {"item4", 1 / 6.0},
                                {"item5", 1 / 6.0},
                                {"item6", 1 / 6.0}}},
                      CombCase{"item3_empty",
                               0x3B,
                               {{"item1", 1 / 6.0},
                                {"item2", 1 / 6.0},
                                {"item4", 1 / 6.0},
                                {"item5", 1 / 6.0},
                                {"item6", 2 / 6.0}}},
                      CombCase{"only_item6", 0x20, {{"item6", 1.0}}},
                      CombCase{"item3_and_item6_empty",
                               0x1B,
                               {{"item1", 1 / 6.0}, {"item2", 1 / 6.0}, {"item4", 1 / 6.0}, {"item5", 1 / 6.0}}},
                      CombCase{"nothing_set", 0x00, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, CombinationDelaysFollowTheRunState) {
    eng::GameObject* g = makeSpawner("comb", anchorAt({0, 0, 0}));
    step();
    // One frame past the 3 s makes sure that the first combination is there, so that it can be
    // left out of the mean.
    run(3.0 + kDt);
    ASSERT_EQ(kids(g).size(), 1u);
    // Default bounds 1.5 to 4 s: over a long stretch the mean is near 2.75 s.
    run(2750);
    // Without the first combination the count equals the number of gaps, about 1000 for 2750 s at
    // a mean of (1.5 + 4) / 2 = 2.75 s.
    double n = static_cast<double>(kids(g).size() - 1);
    EXPECT_NEAR(2750 / n, 2.75, 0.15);
}

// ---- the bad-item slot ------------------------------------------------------------------

struct SlotCase {
    const char* name;
    unsigned setMask;  // bit i: item(i+1)
    // The draw runs from 1 to this number, which may be smaller or larger than the eight items.
    int cantidad;
    std::map<std::string, double> share;  // per slot; the rest create nothing
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class SlotDraw : public WorldTest, public ::testing::WithParamInterface<SlotCase> {};

// A slot draws one number as it starts, so many slots side by side take the place of many ticks.
TEST_P(SlotDraw, PicksOnceAtTheSlotAndFallsBackToItem8) {
    const SlotCase& c = GetParam();
    std::vector<eng::TemplatePtr> items(8);
    for (int i = 0; i < 8; ++i)
        if (c.setMask & (1u << i)) items[i] = bare("item" + std::to_string(i + 1));
    const int kSlots = 1600;
    std::vector<eng::GameObject*> slots;
    for (int s = 0; s < kSlots; ++s) {
        eng::GameObject* o = scene().create("Slot");
        // The heights are all different, so the position check below proves that a copy stands at
        // its own slot and not at a neighbour's.
        o->setLocalPosition({static_cast<float>(s % 3) - 1, static_cast<float>(s), 0});
        o->addWith<ItemBadCreate>([&](ItemBadCreate& b) {
            b.item1 = items[0], b.item2 = items[1], b.item3 = items[2], b.item4 = items[3];
            b.item5 = items[4], b.item6 = items[5], b.item7 = items[6], b.item8 = items[7];
            b.CantidadItem = c.cantidad;
        });
        slots.push_back(o);
    }
    step();
    // The extra time would give a repeated draw the chance to add a second child, which the limit
    // of one per slot would catch.
    run(5);  // a slot never draws again
    std::map<std::string, int> seen;
    for (auto* s : slots) {
        auto made = kids(s);
        ASSERT_LE(made.size(), 1u);
        if (made.empty()) continue;
        seen[made[0]->name]++;
        EXPECT_EQ(made[0]->position(), s->position());
    }
    for (auto& [name, n] : seen) EXPECT_TRUE(c.share.count(name)) << name << " should never be chosen";
    for (auto& [name, share] : c.share) EXPECT_NEAR(seen[name] / double(kSlots), share, 0.04) << name;
}

// With mask 0x8F and a count of 4, item8 is set but never reached. With 0x0F and 8, half the slots
// stay empty, as item8 is missing. With a count of 12, the draws 8 to 12 all give item8, hence
// 5/12. An empty item1 stops the slot altogether, even with the other seven set.
INSTANTIATE_TEST_SUITE_P(
    Draws, SlotDraw,
    ::testing::Values(
        SlotCase{"all_eight",
                 0xFF,
                 8,
                 {{"item1", .125},
                  {"item2", .125},
                  {"item3", .125},
                  {"item4", .125},
                  {"item5", .125},
                  {"item6", .125},
                  {"item7", .125},
                  {"item8", .125}}},
        SlotCase{"four_sure", 0x8F, 4, {{"item1", .25}, {"item2", .25}, {"item3", .25}, {"item4", .25}}},
        SlotCase{"four_maybe", 0x0F, 8, {{"item1", .125}, {"item2", .125}, {"item3", .125}, {"item4", .125}}},
        SlotCase{"gap_falls_to_item8",
                 0xFB,
                 8,
                 {{"item1", .125},
                  {"item2", .125},
                  {"item4", .125},
                  {"item5", .125},
                  {"item6", .125},
                  {"item7", .125},
                  {"item8", .25}}},
        SlotCase{"count_beyond_eight",
                 0xFF,
                 12,
                 {{"item1", 1 / 12.0},
                  {"item2", 1 / 12.0},
                  {"item3", 1 / 12.0},
                  {"item4", 1 / 12.0},
                  {"item5", 1 / 12.0},
                  {"item6", 1 / 12.0},
                  {"item7", 1 / 12.0},
                  {"item8", 5 / 12.0}}},
        SlotCase{"one_template", 0x01, 1, {{"item1", 1.0}}}, SlotCase{"item1_empty", 0xFE, 8, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, ASlotCreatesNothingWhileTheCharacterIsDead) {
    eng::GameObject* o = scene().create("Slot");
    auto* slot = o->addWith<ItemBadCreate>([&](ItemBadCreate& b) { b.item1 = b.item8 = bare("Mina"); });
    // Must come before the first step, in which the slot makes its one choice.
    game().partidaActual.conVida = false;
    step();
    EXPECT_TRUE(kids(o).empty());
    game().partidaActual.conVida = true;
    run(5);
    EXPECT_TRUE(kids(o).empty()) << "the slot chooses only once, when it starts";
    // A direct call still creates the item, so the template was usable and the slot stayed empty
    // only because its choice had passed.
    slot->InstancialItem(slot->item1);
    EXPECT_EQ(kids(o).size(), 1u);
}

// ---- enemies ---------------------------------------------------------------------------------

class AlienSpawnerTest : public WorldTest {
protected:
    // The first template carries an Alien and the others an Enemigo, named E0, E1 and so on, so a
    // copy's name tells its place in the list. The closing step starts the spawner, so tests set
    // the distance after this call.
    void build(int templates) {
        player = scene().create("PlayerJugador1");
        ancla = anchorAt({0.5f, 6, 0}, "UbicacionAlien");
        gen = scene().create("GeneradorAlien");
        spawner = gen->addWith<AlienGenerador>([&](AlienGenerador& a) {
            a.ubicacion = ancla;
            a.player = player;
            for (int i = 0; i < templates; ++i) {
                auto t = bare("E" + std::to_string(i));
                if (i == 0)
                    t->root()->add<Alien>();
                else
                    t->root()->add<Enemigo>();
                a.enemigos.push_back(t);
            }
        });
        step();
    }
    // Enemies only, not their missiles.
    std::vector<std::string> enemyNames() {
        // Missiles can be children of the same object, so the names are filtered by the E that the
        // templates of build begin with.
        std::vector<std::string> out;
        for (auto* k : kids(gen))
            if (k->name[0] == 'E') out.push_back(k->name);
        return out;
    }
    // Passes the next threshold and waits for the enemy it schedules.
    void passThreshold() {
        // The threshold rises as soon as it is passed, so one above the current value triggers
        // exactly one enemy. The 5.1 s cover the frame that notices the distance and the 5 s delay
        // after it.
        game().partidaActual.recorridoActual = spawner->umbral() + 1;
        run(5.1);
    }

    // The scene owns these objects; the pointers are set by build and are null before it.
    eng::GameObject* player = nullptr;
    eng::GameObject* ancla = nullptr;
    eng::GameObject* gen = nullptr;
    AlienGenerador* spawner = nullptr;
};

struct ThresholdCase {
    int distance;
    bool schedules;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << "distance " << c.distance; }

class AlienThreshold : public AlienSpawnerTest, public ::testing::WithParamInterface<ThresholdCase> {};

// The comparison is strict: 400 schedules nothing and 401 does.
TEST_P(AlienThreshold, FiresOnlyAbove400) {
    build(1);
    game().partidaActual.recorridoActual = GetParam().distance;
    step();
    EXPECT_EQ(spawner->isInvoking(), GetParam().schedules);
    if (GetParam().schedules) {
        // The next threshold is the old one plus 500 to 599, not the distance plus that, so even
        // 5000 gives 900 to 999 after one step. A further step at 5000 would pass the new
        // threshold too.
        EXPECT_GE(spawner->umbral(), 900);
        EXPECT_LE(spawner->umbral(), 999);
    } else {
        EXPECT_EQ(spawner->umbral(), 400);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, AlienThreshold,
                         ::testing::Values(ThresholdCase{0, false}, ThresholdCase{399, false},
                                           ThresholdCase{400, false}, ThresholdCase{401, true},
                                           ThresholdCase{5000, true}),
                         [](const auto& info) { return "d" + std::to_string(info.param.distance); });

TEST_F(AlienSpawnerTest, TheEnemyComesFiveSecondsAfterTheThresholdAtTheAnchorWithTheCharacter) {
    build(1);
    game().partidaActual.recorridoActual = 401;
    step();
    // The step above noticed the distance and scheduled the enemy, so the five seconds count from
    // here.
    double t0 = now();
    run(4.9);
    EXPECT_TRUE(enemyNames().empty());
    while (enemyNames().empty() && now() < t0 + 6) step();
    EXPECT_NEAR(now() - t0, 5.0, 2 * kDt);
    eng::GameObject* e = kids(gen).front();
    EXPECT_EQ(e->position(), ancla->position());
    EXPECT_EQ(e->get<Alien>()->Player.get(), player);
    // Staying past the same threshold schedules nothing more.
    run(20);
    EXPECT_EQ(enemyNames().size(), 1u);
}

TEST_F(AlienSpawnerTest, ThresholdsRiseBy500To599AndFireOncePerThreshold) {
    build(1);
    std::set<int> steps;
    // Holds the starting threshold of 400, so the first rise is checked like the others.
    int prev = spawner->umbral();
    for (int i = 0; i < 60; ++i) {
        passThreshold();
        int next = spawner->umbral();
        steps.insert(next - prev);
        prev = next;
    }
    // One enemy for each of the 60 rounds shows that no threshold fired twice and none was
    // skipped.
    EXPECT_EQ(enemyNames().size(), 60u);
    EXPECT_GE(*steps.begin(), 500);
    EXPECT_LE(*steps.rbegin(), 599);
    // 100 rises are possible, so more than 20 different ones in 60 rounds shows that the rise is
    // drawn each time.
    EXPECT_GT(steps.size(), 20u);
}

TEST_F(AlienSpawnerTest, ADeathInTheFiveSecondsCancelsThatEnemyAndKeepsTheThreshold) {
    build(1);
    game().partidaActual.recorridoActual = 401;
    step();
    // Already the raised value, since the threshold goes up when the enemy is scheduled and not
    // when it appears.
    int umbral = spawner->umbral();
    run(2);
    game().partidaActual.conVida = false;
    // Reaches 6 s after the scheduling, so the moment of creation falls while the character is
    // dead.
    run(4);
    EXPECT_TRUE(enemyNames().empty());
    EXPECT_EQ(spawner->umbral(), umbral);
    game().partidaActual.conVida = true;
    // The distance of 401 is below the raised threshold, so an enemy appearing now could only be
    // the cancelled one coming late.
    run(10);
    EXPECT_TRUE(enemyNames().empty()) << "the threshold is not given back";
}

TEST_F(AlienSpawnerTest, TheListIsWalkedInOrderOnceThenPickedAtRandom) {
    build(3);
    // Three thresholds use up the three templates in list order, and the spawner then reports that
    // it picks at random.
    for (int i = 0; i < 3; ++i) passThreshold();
    EXPECT_EQ(enemyNames(), (std::vector<std::string>{"E0", "E1", "E2"}));
    EXPECT_TRUE(spawner->aleatorio());
    for (int i = 0; i < 60; ++i) passThreshold();
    auto names = enemyNames();
    std::map<std::string, int> counts;
    // Starts at 3 to leave out the ordered walk. The 60 random picks give about 20 per template,
    // so more than 8 is a loose limit.
    for (std::size_t i = 3; i < names.size(); ++i) counts[names[i]]++;
    EXPECT_EQ(counts.size(), 3u) << "the first template is in the random picks too";
    for (auto& [n, k] : counts) EXPECT_GT(k, 8) << n;
}

// Covers both phases with one template: the first pass walks the list and the other four pick at
// random from a single entry.
TEST_F(AlienSpawnerTest, AListOfOneAlwaysYieldsTheAlien) {
    build(1);
    for (int i = 0; i < 5; ++i) passThreshold();
    EXPECT_EQ(enemyNames(), (std::vector<std::string>(5, "E0")));
}

// The spawner changes the shared template itself, so after a creation the reference can be read
// from the template's root as well as from the copy. The two templates cover both component types,
// Alien and Enemigo.
TEST_F(AlienSpawnerTest, TheTrackedCharacterIsWrittenIntoEachTemplateBeforeItIsCopied) {
    build(2);
    passThreshold();
    passThreshold();
    EXPECT_EQ(spawner->enemigos[0]->root()->get<Alien>()->Player.get(), player);
    EXPECT_EQ(spawner->enemigos[1]->root()->get<Enemigo>()->Player.get(), player);
    auto ks = kids(gen);
    // The second child is the copy of E1, as the list is still being walked in order.
    EXPECT_EQ(ks[1]->get<Enemigo>()->Player.get(), player);
}

}  // namespace
