/*
 * Checks what happens when things touch coins, clouds, clean-up triggers and hazard breakers, and
 * when a boss object switches the boss flag. The fixture parks each object far from the others,
 * and a contact is made by moving one onto another and stepping once. Results are read from the
 * run state in game().partidaActual, from references that turn false once their object is gone,
 * and from effect objects found by name at the root of the scene. Most tests step once before the
 * first contact so that the components have started.
 */
#include "game/hazards/pickups.h"

#include <map>

#include "game/game_state.h"
#include "game/powers/poderes.h"
#include "game/save/save_load.h"
#include "support/world_fixture.h"

using namespace cumulo;
using cumulo_test::WorldTest;

namespace {

class PickupTest : public WorldTest {
protected:
    // An object with a 1x1 trigger, parked far away until touch() moves it.
    eng::GameObject* thing(const std::string& name, const std::string& tag, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = scene().create(name, parent);
        o->tag = tag;
        // Every object gets its own place 10 units above the last (100, 110, 120 and so on), so
        // the 1x1 boxes cannot overlap before a test wants them to. The world position is set, so
        // a parent does not shift it.
        o->setPosition({0, 100 + 10.0f * static_cast<float>(parked++), 0});
        o->add<eng::Collider>()->size = {1, 1};
        return o;
    }
    // Puts `o` on top of `target` and lets the contact happen.
    void touch(eng::GameObject* o, eng::GameObject* target) {
        o->setPosition(target->position());
        step();
    }
    // Effects are created without a parent, at the root of the scene.
    std::vector<eng::GameObject*> effects(const std::string& name) {
        std::vector<eng::GameObject*> out;
        // Objects already marked for destruction are left out, so an effect on its way out is not
        // counted. The pointers are borrowed from the scene and last only as long as the object
        // does.
        for (auto& r : scene().roots())
            if (r->name == name && !r->destroyPending()) out.push_back(r.get());
        return out;
    }
    int parked = 0;
};

// ---- coins ---------------------------------------------------------------------------

struct CoinCase {
    const char* tag;
    bool counts;
    bool removed;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.tag; }

class CoinContact : public PickupTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinContact, CountsForTheCharacterVanishesOnCoinsAndCloudsIgnoresTheRest) {
    const CoinCase& c = GetParam();
    eng::GameObject* coin = thing("Coin", "Coin");
    // A known place of its own lets the effect be checked after the coin, and its position with
    // it, is gone.
    coin->setPosition({1.69f, 3, 0});
    coin->addWith<Coin>([&](Coin& k) { k.efect = bare("Brillo"); });
    eng::GameObject* other = thing("Otro", c.tag);
    eng::ObjRef ref(coin);
    step();
    touch(other, coin);
    EXPECT_EQ(game().partidaActual.coins, c.counts ? 1 : 0);
    EXPECT_EQ(!ref, c.removed);
    auto fx = effects("Brillo");
    // Stops the test before fx[0] is read if the effect is missing. A coin removed by another coin
    // or a cloud must leave none.
    ASSERT_EQ(fx.size(), c.counts ? 1u : 0u);
    if (c.counts) {
        EXPECT_EQ(fx[0]->position(), (eng::Vec3{1.69f, 3, 0}));
    }
}

// Three outcomes: the character's tags count the coin and remove it, "Coin" and "Nubes" remove it
// without counting, and the rest leave it in place.
INSTANTIATE_TEST_SUITE_P(Tags, CoinContact,
                         ::testing::Values(CoinCase{"Player", true, true}, CoinCase{"Rocket", true, true},
                                           CoinCase{"MiniRocket", true, true}, CoinCase{"Coin", false, true},
                                           CoinCase{"Nubes", false, true}, CoinCase{"Malo", false, false},
                                           CoinCase{"ActivarPoder", false, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(PickupTest, ThreeCoinsRaiseTheRunCountAndLeaveTheSavedTotalAlone) {
    game().saveLoad.ResetRecords();
    // Read after the reset, so the comparison at the end is against the total as it stood just
    // before the coins.
    int saved = game().saveLoad.datos->coin;
    eng::GameObject* player = thing("PlayerJugador1", "Player");
    std::vector<eng::GameObject*> coins;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* c = thing("Coin", "Coin");
        c->add<Coin>();  // no effect template: still counts
        coins.push_back(c);
    }
    step();
    // The player goes to each coin in turn with one step per coin, so these are three separate
    // contacts and not one shared frame.
    for (auto* c : coins) touch(player, c);
    EXPECT_EQ(game().partidaActual.coins, 3);
    EXPECT_EQ(game().saveLoad.datos->coin, saved);
}

TEST_F(PickupTest, ACoinTouchedByTwoFormsAtOnceCountsOnce) {
    eng::GameObject* coin = thing("Coin", "Coin");
    coin->addWith<Coin>([&](Coin& k) { k.efect = bare("Brillo"); });
    eng::GameObject* player = thing("PlayerJugador1", "Player");
    eng::GameObject* rocket = thing("Rocket", "Rocket");
    step();
    // Both forms are moved before the step, so the coin meets two counting tags in the same frame.
    // The second contact must add neither a coin nor an effect.
    player->setPosition(coin->position());
    rocket->setPosition(coin->position());
    step();
    EXPECT_EQ(game().partidaActual.coins, 1);
    EXPECT_EQ(effects("Brillo").size(), 1u);
}

TEST_F(PickupTest, TheCoinEffectGoesAfterOneSecond) {
    eng::GameObject* coin = thing("Coin", "Coin");
    coin->addWith<Coin>([&](Coin& k) { k.efect = bare("Brillo"); });
    eng::GameObject* player = thing("PlayerJugador1", "Player");
    step();
    touch(player, coin);
    eng::ObjRef fx(effects("Brillo").at(0));
    // Checked at 0.95 s and again at 1.05 s, either side of the one second the effect lasts.
    run(0.95);
    EXPECT_TRUE(fx);
    run(0.1);
    EXPECT_FALSE(fx);
}

// ---- clouds -----------------------------------------------------------------------------

class CloudTest : public PickupTest {
protected:
    ExplocionNubes* cloud(eng::GameObject* o) {
        // The name "own" stands for the picture a cloud already has. The eight nube names all
        // differ, so the picture shown afterwards tells which draw was made.
        o->add<eng::Sprite>()->sprite = "own";
        return o->addWith<ExplocionNubes>([](ExplocionNubes& e) {
            e.Esplocion = bare("Estallido");
            e.nube1 = "n1", e.nube2 = "n2", e.nube3 = "n3", e.nube4 = "n4";
            e.nube5 = "n5", e.nube6 = "n6", e.nube7 = "n7", e.nube8 = "n8";
        });
    }
};

TEST_F(CloudTest, EachOfTheEightLooksComesUpAboutAnEighthOfTheTime) {
    const int kClouds = 1600;
    std::vector<eng::GameObject*> cs;
    for (int i = 0; i < kClouds; ++i) {
        eng::GameObject* o = scene().create("Nube");
        cloud(o);
        cs.push_back(o);
    }
    step();
    std::map<std::string, int> looks;
    for (auto* o : cs) looks[o->get<eng::Sprite>()->sprite]++;
    // The eight looks are "own" and n2 to n8.
    EXPECT_EQ(looks.size(), 8u);
    EXPECT_EQ(looks.count("n1"), 0u) << "a draw of 1 keeps the template's own picture";
    // Each look is expected 200 times in 1600. The allowed 0.03 is 48 clouds, more than three
    // standard deviations of about 13, so chance rarely fails it.
    for (auto& [id, n] : looks) EXPECT_NEAR(n / double(kClouds), 0.125, 0.03) << id;
}

struct BurstCase {
    const char* tag;
    bool bursts;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.tag; }

class CloudBurst : public CloudTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(CloudBurst, TheCharacterBurstsACloudLeavingAnEffectForFiveSeconds) {
    eng::GameObject* n = thing("Nube", "Nubes");
    n->setPosition({-1, 7, 0});
    cloud(n);
    eng::GameObject* other = thing("Otro", GetParam().tag);
    eng::ObjRef ref(n);
    step();
    touch(other, n);
    EXPECT_EQ(!ref, GetParam().bursts);
    auto fx = effects("Estallido");
    ASSERT_EQ(fx.size(), GetParam().bursts ? 1u : 0u);
    // With no burst there is no effect to follow, and the checks below would read an empty list.
    if (!GetParam().bursts) return;
    EXPECT_EQ(fx[0]->position(), (eng::Vec3{-1, 7, 0}));
    eng::ObjRef f(fx[0]);
    run(4.9);
    EXPECT_TRUE(f);
    run(0.2);
    EXPECT_FALSE(f);
    EXPECT_EQ(game().partidaActual.coins, 0) << "clouds change nothing in the run state";
}

INSTANTIATE_TEST_SUITE_P(Tags, CloudBurst,
                         ::testing::Values(BurstCase{"Player", true}, BurstCase{"Rocket", true},
                                           BurstCase{"MiniRocket", true}, BurstCase{"Coin", false},
                                           BurstCase{"Malo", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// ---- clean-up triggers ----------------------------------------------------------------------

struct CleanCase {
    const char* name;
    const char* tag;
    bool byNubes, byDestrutor;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.name; }

class CleanUp : public PickupTest, public ::testing::WithParamInterface<CleanCase> {};

TEST_P(CleanUp, TriggersRemoveWhatReachesThem) {
    const CleanCase& c = GetParam();
    eng::GameObject* nubes = thing("LimpiadorNubes", "");
    nubes->add<DestruirNubes>();
    eng::GameObject* todo = thing("LimpiadorAbajo", "");
    todo->add<DestrutorTregger>();
    // Two objects with the same tag, one for each trigger, because the first may be destroyed by
    // its contact and could not be used again.
    eng::GameObject* a = thing("A", c.tag);
    eng::GameObject* b = thing("B", c.tag);
    eng::ObjRef ra(a), rb(b);
    step();
    touch(a, nubes);
    touch(b, todo);
    EXPECT_EQ(!ra, c.byNubes);
    EXPECT_EQ(!rb, c.byDestrutor);
}

// Only "Nubes" is removed by both triggers. The general one also takes the untagged object, so it
// does not depend on a tag.
INSTANTIATE_TEST_SUITE_P(Tags, CleanUp,
                         ::testing::Values(CleanCase{"cloud", "Nubes", true, true},
                                           CleanCase{"coin", "Coin", false, true},
                                           CleanCase{"hazard", "Malo", false, true},
                                           CleanCase{"untagged", "", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickupTest, TheGeneralTriggerRemovesOnlyTheObjectThatTouchedIt) {
    eng::GameObject* todo = thing("LimpiadorAbajo", "");
    todo->add<DestrutorTregger>();
    eng::GameObject* holder = scene().create("Peligro");
    eng::GameObject* malo = thing("Malo", "Malo", holder);
    eng::ObjRef h(holder), m(malo);
    step();
    touch(malo, todo);
    EXPECT_FALSE(m);
    // The parent stays here, unlike a hazard that touches an Enemigo, where the parent is removed
    // too.
    EXPECT_TRUE(h);
}

// ---- hazard breakers ------------------------------------------------------------------------

class BreakerTest : public PickupTest {
protected:
    // With desativar set, the breaker is meant to end the power found on control and then switch
    // itself off. Both fields are filled before the first step.
    DestruirItemMalo* breaker(bool desativar, eng::GameObject* control) {
        eng::GameObject* o = thing("Destructor", "");
        return o->addWith<DestruirItemMalo>([&](DestruirItemMalo& d) {
            d.Esplocion = bare("Explosion");
            d.desativarPoderes = desativar;
            d.Control = control;
        });
    }
    // A running power on an object that carries Poderes.
    eng::GameObject* power() {
        eng::GameObject* cam = scene().create("FollowCam");
        cam->add<eng::FollowCamera>()->bias = 0.5f;
        eng::GameObject* p = scene().create("Rocket");
        p->addWith<Poderes>([&](Poderes& q) {
            // The power names its own object as Completo, so its end can be seen by that object
            // becoming inactive.
            q.Completo = p;
            q.tiempoPoder = 0;
        });
        return p;
    }
};

TEST_F(BreakerTest, WithoutEndingPowersItKeepsBlowingUpEveryHazard) {
    DestruirItemMalo* d = breaker(false, nullptr);
    std::vector<eng::GameObject*> bad;
    for (int i = 0; i < 3; ++i) bad.push_back(thing("Malo", "Malo"));
    eng::GameObject* coin = thing("Coin", "Coin");
    eng::ObjRef rc(coin);
    step();
    for (auto* b : bad) {
        // Taken before the contact, so the explosion is compared with where the breaker stood. The
        // newest effect is the last root of that name, as the earlier ones are still within their
        // five seconds.
        eng::Vec3 at = d->gameObject()->position();
        eng::ObjRef rb(b);
        touch(b, d->gameObject());
        EXPECT_FALSE(rb);
        EXPECT_EQ(effects("Explosion").back()->position(), at);
    }
    touch(coin, d->gameObject());
    EXPECT_TRUE(rc) << "only hazards";
    EXPECT_EQ(effects("Explosion").size(), 3u);
    EXPECT_TRUE(d->gameObject()->activeSelf());
    eng::ObjRef fx(effects("Explosion").front());
    run(5.1);
    EXPECT_FALSE(fx) << "explosions are removed after 5 s";
}

TEST_F(BreakerTest, EndingPowersItEndsThePowerAndSwitchesItselfOffAfterTheFirstHazard) {
    eng::GameObject* p = power();
    DestruirItemMalo* d = breaker(true, p);
    eng::GameObject* first = thing("Malo", "Malo");
    eng::GameObject* second = thing("Malo", "Malo");
    eng::ObjRef r2(second);
    // The power has to be running before the contact, or its end could not be told from never
    // having begun; the assertion below makes sure of it.
    step(2);
    ASSERT_TRUE(game().partidaActual.poderActivo);
    touch(first, d->gameObject());
    // The breaker is off straight after the contact, while the power needs a little longer to end.
    EXPECT_FALSE(d->gameObject()->activeSelf());
    run(0.5);  // the camera steps back to its framing first
    EXPECT_FALSE(game().partidaActual.poderActivo);
    EXPECT_FALSE(p->activeSelf());
    // The second hazard is put on the inactive breaker and must survive, so a breaker that has
    // switched itself off no longer removes anything.
    touch(second, d->gameObject());
    EXPECT_TRUE(r2);
}

TEST_F(BreakerTest, AHazardTakenByAnotherBreakerInTheSameFrameStillEndsThePower) {
    eng::GameObject* p = power();
    // Created first, so it is told of the shared hazard first and removes it.
    DestruirItemMalo* plain = breaker(false, nullptr);
    DestruirItemMalo* ending = breaker(true, p);
    // Both breakers share one place, so a single step brings the hazard into contact with both.
    ending->gameObject()->setPosition(plain->gameObject()->position());
    eng::GameObject* bad = thing("Malo", "Malo");
    eng::ObjRef rb(bad);
    step(2);
    ASSERT_TRUE(game().partidaActual.poderActivo);
    touch(bad, plain->gameObject());
    EXPECT_FALSE(rb);
    EXPECT_EQ(effects("Explosion").size(), 1u) << "one hazard, one explosion";
    EXPECT_TRUE(plain->gameObject()->activeSelf());
    // The ending breaker switches off although the other one removed the hazard. Had it acted only
    // on hazards it destroys itself, the power would have gone on.
    EXPECT_FALSE(ending->gameObject()->activeSelf());
    run(0.5);
    EXPECT_FALSE(game().partidaActual.poderActivo);
}

struct NoPowerCase {
    const char* name;
    bool withControl;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const NoPowerCase& c, std::ostream* os) { *os << c.name; }

class BreakerWithoutPoderes : public BreakerTest, public ::testing::WithParamInterface<NoPowerCase> {};

TEST_P(BreakerWithoutPoderes, StillBlowsUpTheHazardAndStaysActive) {
    // Either no control object at all or one without Poderes. In both cases there is no power to
    // end, and the breaker must cope with that.
    eng::GameObject* control = GetParam().withControl ? scene().create("SinPoderes") : nullptr;
    DestruirItemMalo* d = breaker(true, control);
    eng::GameObject* bad = thing("Malo", "Malo");
    eng::ObjRef rb(bad);
    step();
    touch(bad, d->gameObject());
    EXPECT_FALSE(rb);
    EXPECT_EQ(effects("Explosion").size(), 1u);
    // It stays active although desativar is true: it switches off only when its control carries a
    // Poderes.
    EXPECT_TRUE(d->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Controls, BreakerWithoutPoderes,
                         ::testing::Values(NoPowerCase{"no_control", false},
                                           NoPowerCase{"control_without_poderes", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the boss flag -----------------------------------------------------------------------------

TEST_F(PickupTest, TheBossFlagIsSetWhileActiveAndClearedByAnyDeactivationOrDestruction) {
    eng::GameObject* a = scene().create("Jefe");
    a->add<IndicarBadActi>();
    eng::GameObject* b = scene().create("Jefe2");
    b->add<IndicarBadActi>();
    // Switched off before its first frame, so the flag raised by the next step comes from the
    // first object alone.
    b->setActive(false);
    EXPECT_FALSE(game().partidaActual.isJefe);
    step();
    EXPECT_TRUE(game().partidaActual.isJefe);
    b->setActive(true);
    EXPECT_TRUE(game().partidaActual.isJefe);
    // The first object is still active here, yet the flag drops, because whichever object is
    // switched off clears it without regard to the others.
    b->setActive(false);
    EXPECT_FALSE(game().partidaActual.isJefe) << "a flag, not a count";
    a->setActive(false);
    // Switching back on raises the flag at once, with no step between. Destruction further down is
    // checked only after a step.
    a->setActive(true);
    EXPECT_TRUE(game().partidaActual.isJefe);
    a->destroy();
    step();
    EXPECT_FALSE(game().partidaActual.isJefe);
}

TEST_F(PickupTest, ABossCopiedFromATemplateRaisesTheFlagAtOnce) {
    auto t = bare("Jefe");
    t->root()->add<IndicarBadActi>();
    step();
    // The copy raises the flag inside this call, whereas in the test above a component added to a
    // fresh object raised it only with the first step.
    eng::GameObject* j = scene().instantiate(*t, {0, 0, 0});
    EXPECT_TRUE(game().partidaActual.isJefe);
    j->destroy();
    step();
    EXPECT_FALSE(game().partidaActual.isJefe);
}

}  // namespace
