/*
 * Runs the two shooting enemies, Alien and Enemigo, frame by frame and checks how many missiles
 * they fire, when and from where, and how they climb, follow the character and remove hazards that
 * touch them. Missiles are found as children of one holder object, so a shot is noticed as a new
 * child after a step. Both kinds draw their shot count on their first step, so a test steps once
 * before it reads the count. Tests steer the run by writing to game().partidaActual between steps,
 * and the next step acts on what they wrote.
 */
#include <cmath>
#include <set>

#include "game/game_state.h"
#include "game/hazards/enemigos.h"
#include "game/powers/colicion_player.h"
#include "game/replay/replay_state.h"
#include "support/world_fixture.h"

using namespace cumulo;
using cumulo_test::WorldTest;

namespace {

class EnemyTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // No helper hands this holder to an enemy, yet their missiles end up under it, so it has
        // to exist before the first shot.
        generador = scene().create("GeneradorAlien");
        player = scene().create("PlayerJugador1");
        player->tag = "Player";
        missil = bare("Misil", "Malo");
    }

    // The callback fills the fields before the first step. withSprite false leaves the sprite
    // reference empty and withPlayer false leaves Player unset, for the tests of enemies that lack
    // one or the other.
    Alien* makeAlien(eng::Vec3 at, bool withSprite = true, bool withPlayer = true) {
        eng::GameObject* o = scene().create("Alien");
        o->setLocalPosition(at);
        auto* s = withSprite ? o->add<eng::Sprite>() : nullptr;
        // Each make call overwrites anim, so with several enemies in the scene triggersFired()
        // tells of the one built last.
        anim = o->add<eng::Animator>();
        return o->addWith<Alien>([&](Alien& a) {
            a.missil = missil;
            a._animator = eng::CompRef<eng::Animator>(anim);
            a.spriteAlien = eng::CompRef<eng::Sprite>(s);
            if (withPlayer) a.Player = player;
        });
    }

    // The shot count is drawn from min up to but not including max, so neighbouring bounds fix it:
    // 2 and 3 give 2, 4 and 5 give 4.
    Enemigo* makeEnemigo(eng::Vec3 at, float rotacion = 0, int min = 4, int max = 10) {
        eng::GameObject* o = scene().create("Enemigo");
        o->setLocalPosition(at);
        eng::GameObject* canon = scene().create("Canon", o);
        // The offset sets the muzzle apart from the body: an enemy at (1, 5) has its muzzle at
        // (1.1, 4.25), so a missile made at the wrong one of the two is noticed.
        canon->setLocalPosition({0.1f, -0.75f, 0});
        anim = o->add<eng::Animator>();
        return o->addWith<Enemigo>([&](Enemigo& e) {
            e.missil = missil;
            e._animator = eng::CompRef<eng::Animator>(anim);
            e.Player = player;
            e.ubicacionBala = canon;
            e.Rotacion = rotacion;
            e.DisparosMin = min;
            e.DisparosMax = max;
        });
    }

    // This equals the number of shots fired only while nothing removes a missile from the holder.
    std::size_t missiles() { return kids(generador).size(); }

    struct Shot {
        int frame;  // since both enemies appeared
        float x;
        bool operator==(const Shot&) const = default;
        friend void PrintTo(const Shot& s, std::ostream* os) {
            *os << "{frame " << s.frame << ", x " << s.x << "}";
        }
    };
    // A run of `seed`: maybe a power picked up first, then one enemy of each
    // kind appears and every missile they fire in 40 s is noted.
    std::vector<Shot> volleys(std::uint64_t seed, bool pickup) {
        // The seed has to be set before the enemies exist, because their counts and shot times are
        // drawn from it once they run.
        replayState().runSeed.startWith(seed);
        if (pickup) {
            eng::GameObject* carrier = scene().create("Recogedor");
            eng::GameObject* forms[3];
            // All three forms start switched off, so one that is active after the contact shows
            // that a power was really drawn.
            for (int i = 0; i < 3; ++i) {
                forms[i] = scene().create("Forma" + std::to_string(i));
                forms[i]->setActive(false);
            }
            auto* c = carrier->addWith<ColicionPlayer>([&](ColicionPlayer& p) {
                p.rocket = forms[0];
                p.buble = forms[1];
                p.miniRocket = forms[2];
            });
            eng::GameObject* item = scene().create("ItemPoder");
            item->tag = "ActivarPoder";
            // The handler is called directly, without colliders or a step, so the pickup costs no
            // frame and shot frames stay comparable with a run without it.
            c->onContact(*item);
            EXPECT_TRUE(forms[0]->activeSelf() || forms[1]->activeSelf() || forms[2]->activeSelf())
                << "the pickup drew its power";
            carrier->destroy();
        }
        Alien* a = makeAlien({-1.69f, 5, 0});
        Enemigo* e = makeEnemigo({1.69f, 5, 0});
        std::vector<Shot> shots;
        for (int f = 0; f < 40 * 60; ++f) {
            step();
            std::vector<eng::GameObject*> k = kids(generador);
            // Children past shots.size() are the new ones. This holds because missiles are only
            // added during the loop; two fired in one step both get the same frame number.
            for (std::size_t i = shots.size(); i < k.size(); ++i) shots.push_back({f, k[i]->position().x});
        }
        // Clears the scene for another call in the same test. Missiles left behind would be noted
        // as shots at frame 0 of the next run, and the step lets the removals take effect.
        for (eng::GameObject* m : kids(generador)) m->destroy();
        a->gameObject()->destroy();
        e->gameObject()->destroy();
        step();
        return shots;
    }

    eng::GameObject* generador = nullptr;
    eng::GameObject* player = nullptr;
    eng::TemplatePtr missil;
    eng::Animator* anim = nullptr;
};

// ---- shooting ---------------------------------------------------------------------

TEST_F(EnemyTest, AnAlienFiresOneMoreMissileThanItsCountAndClosesWithTheLast) {
    Alien* a = makeAlien({0, 5, 0});
    step();
    int planned = a->disparosPlaneados();
    EXPECT_GE(planned, 4);
    EXPECT_LE(planned, 9);
    // One step plus 1.9 s is still short of 2 s, the earliest moment for a first shot.
    run(1.9);
    EXPECT_EQ(missiles(), 0u) << "first shot 2 to 5 s after the start";
    // Watch the closing trigger arrive together with the last missile.
    while (anim->triggersFired().empty() && now() < 60) {
        step();
        // Without the trigger at most the planned number may be out. With 4 planned, missiles one
        // to four come without it and the fifth arrives in the same step as "Final".
        if (anim->triggersFired().empty()) {
            EXPECT_LE(missiles(), static_cast<std::size_t>(planned));
        }
    }
    EXPECT_EQ(missiles(), static_cast<std::size_t>(planned + 1));
    EXPECT_EQ(anim->triggersFired(), (std::vector<std::string>{"Final"}));
    run(30);
    EXPECT_EQ(missiles(), static_cast<std::size_t>(planned + 1)) << "no shots after the last";
    EXPECT_FALSE(a->isInvoking());
}

// Enemy fire is the run's seed alone: a power picked up draws from the
// process generator, never from an enemy's stream, so the daily run fires the
// same missiles at everyone.
TEST_F(EnemyTest, APowerPickedUpChangesNoShotOfTheEnemiesThatFollow) {
    std::vector<Shot> plain = volleys(2468, false);
    // The lowest plan for either kind is 4, which means 5 missiles each and 10 together. The check
    // also keeps the comparison below from passing on two empty lists.
    ASSERT_GE(plain.size(), 10u) << "both enemies fired their volleys";
    // Shots compare by exact frame and exact x, so one extra draw that moves a shot by a single
    // frame fails the test.
    EXPECT_EQ(volleys(2468, true), plain);
    EXPECT_NE(volleys(1357, false), plain) << "another seed, other volleys";
}

TEST_F(EnemyTest, ShotCountsOfBothKindsStayInTheirRanges) {
    std::set<int> alien, enemigo;
    std::vector<Alien*> as;
    std::vector<Enemigo*> es;
    // With 200 enemies of each kind, evenly drawn counts practically never miss a value: for the
    // alien's six values the chance of missing a given one is (5/6)^200.
    for (int i = 0; i < 200; ++i) {
        as.push_back(makeAlien({0, 0, 0}));
        es.push_back(makeEnemigo({0, 0, 0}, 0, 3, 6));
    }
    step();  // the counts are drawn when they start
    for (auto* a : as) alien.insert(a->disparosPlaneados());
    for (auto* e : es) enemigo.insert(e->disparosPlaneados());
    // Comparing whole sets fails both on a count outside the range and on one inside it that never
    // came up.
    EXPECT_EQ(alien, (std::set<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(enemigo, (std::set<int>{3, 4, 5})) << "the upper bound is exclusive";
}

TEST_F(EnemyTest, AnEnemigoShootsFromItsMuzzleTurnedByItsRotation) {
    Enemigo* e = makeEnemigo({1, 5, 0}, 30, 2, 3);
    step();
    EXPECT_EQ(e->disparosPlaneados(), 2);
    run(3.9);
    EXPECT_EQ(missiles(), 0u) << "first shot 4 to 8 s after the start";
    // The muzzle is read after this line, because an enemy that still climbed would carry it away
    // before the shot.
    game().partidaActual.conVida = false;  // hold it still so the muzzle stays put
    eng::Vec3 muzzle = e->ubicacionBala->position();
    while (missiles() == 0 && now() < 10) step();
    // This must stop the test on failure, since front() of an empty list is undefined.
    ASSERT_EQ(missiles(), 1u);
    eng::GameObject* m = kids(generador).front();
    EXPECT_EQ(m->position(), muzzle);
    // The 30 comes from Rotacion; the enemy's object itself is never turned.
    EXPECT_FLOAT_EQ(m->rotation(), 30);
    EXPECT_EQ(anim->triggersFired(), (std::vector<std::string>{"Final"}))
        << "dead character: the pending shot is the last";
}

TEST_F(EnemyTest, AnEnemigoWithTheCharacterAliveFiresCountPlusOne) {
    Enemigo* e = makeEnemigo({0, 5, 0}, 0, 4, 5);
    step();
    EXPECT_EQ(e->disparosPlaneados(), 4);
    run(60);
    EXPECT_EQ(missiles(), 5u);
    EXPECT_EQ(anim->triggersFired(), (std::vector<std::string>{"Final"}));
}

TEST_F(EnemyTest, MissilesAppearAtTheAlienWithTheNeutralRotation) {
    eng::GameObject* g = generador;
    // rotation() is read in world terms further down, so a missile that inherited the holder's
    // turn would show 25 instead of 0.
    g->setLocalRotation(25);  // a turned holder must not turn its missiles
    Alien* a = makeAlien({-1, 4, 0}, true, false);
    step();
    game().partidaActual.conVida = false;
    eng::Vec3 at = a->gameObject()->position();
    while (missiles() == 0 && now() < 6) step();
    ASSERT_EQ(missiles(), 1u);
    EXPECT_EQ(kids(g).front()->position(), at);
    EXPECT_FLOAT_EQ(kids(g).front()->rotation(), 0);
}

// ---- movement ---------------------------------------------------------------------

TEST_F(EnemyTest, WhileDeadAnEnemyStandsStillButItsPendingShotStillFiresAndCloses) {
    Alien* a = makeAlien({0.5f, 5, 0});
    player->setLocalPosition({1.9f, 0, 0});
    // Life is taken away before the first step, so the enemy starts already dead: it never moves,
    // and of at least five missiles only one comes.
    game().partidaActual.conVida = false;
    step();
    run(10);
    EXPECT_EQ(a->gameObject()->position(), (eng::Vec3{0.5f, 5, 0}));
    EXPECT_EQ(missiles(), 1u);
    EXPECT_EQ(anim->triggersFired(), (std::vector<std::string>{"Final"}));
}

TEST_F(EnemyTest, EnemiesClimbAtTheCharactersSpeed) {
    Alien* a = makeAlien({0, 5, 0});
    Enemigo* e = makeEnemigo({0, 5, 0});
    game().partidaActual.recorridoActual = 600;  // 8.2 units a second
    step(1, 0.5);
    EXPECT_NEAR(a->gameObject()->position().y, 5 + 8.2f * 0.5f, 1e-4);
    EXPECT_NEAR(e->gameObject()->position().y, 5 + 8.2f * 0.5f, 1e-4);
    // An active power replaces the speed taken from the distance: 12 units a second for 0.25 s
    // adds 3 to the 9.1 reached before, where 8.2 would add only 2.05.
    game().partidaActual.poderActivo = true;
    game().partidaActual.velocidadPoder = 12;
    step(1, 0.25);
    EXPECT_NEAR(a->gameObject()->position().y, 9.1f + 3, 1e-4);
}

// One step of length dt from fromX toward toX. The share of the gap that is closed is rate times
// dt, held at 1 so that a long frame cannot overshoot.
struct TrackCase {
    const char* name;
    double dt;
    float rate;  // Enemigo's velocidadEnemigo; the alien's is fixed at 1.8
    float fromX, toX;
    float expectedAlien, expectedEnemigo;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

class Tracking : public EnemyTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(Tracking, EasesTowardTheCharactersXAndClampsAtOne) {
    const TrackCase& c = GetParam();
    player->setLocalPosition({c.toX, -3, 0});
    Alien* a = makeAlien({c.fromX, 2, 0});
    Enemigo* e = makeEnemigo({c.fromX, 2, 0});
    // Set after creation but before the first step, so the single step measured already uses it.
    e->velocidadEnemigo = c.rate;
    step(1, c.dt);
    EXPECT_NEAR(a->gameObject()->position().x, c.expectedAlien, 1e-4);
    EXPECT_NEAR(e->gameObject()->position().x, c.expectedEnemigo, 1e-4);
    EXPECT_EQ(a->gameObject()->position().z, 0);
}

// In tenth_second the alien closes 1.8 * 0.1 = 0.18 of the gap and the Enemigo 0.3. In
// half_second_fast_rate the alien closes 0.9 and keeps 0.19, while the Enemigo's 2.0 is held at 1
// and lands on 0.
INSTANTIATE_TEST_SUITE_P(
    Rates, Tracking,
    ::testing::Values(TrackCase{"tenth_second", 0.1, 3.0f, 0, 1.9f, 1.9f * 0.18f, 1.9f * 0.3f},
                      TrackCase{"whole_second_clamps", 1.0, 1.8f, -1.9f, 1.9f, 1.9f, 1.9f},
                      TrackCase{"half_second_fast_rate", 0.5, 4.0f, 1.9f, 0, 1.9f * 0.1f, 0},
                      TrackCase{"already_there", 0.1, 1.8f, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct FacingCase {
    const char* name;
    float alienX;
    bool mirrored;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const FacingCase& c, std::ostream* os) { *os << c.name; }

class Facing : public EnemyTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(Facing, TheAlienMirrorsOnlyWhenTheCharacterIsToItsRight) {
    player->setLocalPosition({0, 0, 0});
    Alien* a = makeAlien({GetParam().alienX, 5, 0});
    step();
    EXPECT_EQ(a->spriteAlien->flipX, GetParam().mirrored);
}

// "level" and "just_left" pin a strict comparison: at equal x there is no mirroring, and 0.01 to
// the left is enough. The easing of that one frame does not close so small a gap.
INSTANTIATE_TEST_SUITE_P(Sides, Facing,
                         ::testing::Values(FacingCase{"level", 0, false}, FacingCase{"just_left", -0.01f, true},
                                           FacingCase{"right", 1.0f, false},
                                           FacingCase{"far_left", -1.9f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, WithoutASpriteTheAlienClimbsButNeitherTracksNorFaces) {
    player->setLocalPosition({1.9f, 0, 0});
    Alien* a = makeAlien({0, 5, 0}, false);
    step(1, 0.5);
    EXPECT_EQ(a->gameObject()->position().x, 0);
    EXPECT_NEAR(a->gameObject()->position().y, 5 + 6.2f * 0.5f, 1e-4);
}

TEST_F(EnemyTest, WithoutACharacterEnemiesStillClimbAndShoot) {
    Alien* a = makeAlien({0.3f, 5, 0}, true, false);
    Enemigo* e = makeEnemigo({-0.3f, 5, 0});
    // Cleared before the first step, so the Enemigo never runs with a character.
    e->Player = nullptr;
    step(1, 0.5);
    EXPECT_EQ(a->gameObject()->position().x, 0.3f);
    EXPECT_EQ(e->gameObject()->position().x, -0.3f);
    EXPECT_FALSE(a->spriteAlien->flipX);
    run(60);
    EXPECT_GT(missiles(), 8u);
}

TEST_F(EnemyTest, PausedEnemiesDoNotMoveAndHoldTheirShots) {
    Alien* a = makeAlien({0.5f, 5, 0});
    player->setLocalPosition({1.9f, 0, 0});
    // The enemy starts before the pause, so its first shot is already pending; 30 s is far beyond
    // the 5 s within which it would otherwise come.
    step();
    eng::Vec3 at = a->gameObject()->position();
    engine.time().timeScale = 0;
    run(30);
    EXPECT_EQ(a->gameObject()->position(), at);
    EXPECT_EQ(missiles(), 0u);
}

// ---- clearing hazards ---------------------------------------------------------------

struct ContactCase {
    const char* name;
    const char* tag;
    bool withParent;
    bool removesParent, removesItself;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ClearsHazards : public EnemyTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ClearsHazards, AHazardTouchingAnEnemyIsRemovedWhole) {
    const ContactCase& c = GetParam();
    Enemigo* e = makeEnemigo({0, 0, 0});
    e->gameObject()->add<eng::Collider>()->size = {1, 1};
    eng::GameObject* holder = scene().create("Peligro");
    holder->setLocalPosition({0, 10, 0});
    eng::GameObject* zona = scene().create("Zona", c.withParent ? holder : nullptr);
    zona->tag = c.tag;
    // Sets the world position, so the zone lies at y 10 with or without the holder as its parent.
    // A local position would put the child at 20.
    zona->setPosition({0, 10, 0});
    zona->add<eng::Collider>()->size = {1, 1};
    eng::ObjRef h(holder), z(zona);
    // This step runs with the two apart and must remove nothing, which ties the later removal to
    // the contact.
    step();
    EXPECT_TRUE(h && z);
    // The enemy has climbed during the step, so the zone goes to its present height rather than to
    // 0.
    zona->setPosition({0, e->gameObject()->position().y, 0});
    step();
    EXPECT_EQ(!h, c.removesParent);
    EXPECT_EQ(!z, c.removesItself);
    EXPECT_TRUE(e->gameObject()) << "the enemy is never harmed by its own code";
}

// A "Malo" zone takes its parent with it; without a parent it goes alone and the unrelated holder
// stays. Other tags leave both in place.
INSTANTIATE_TEST_SUITE_P(Tags, ClearsHazards,
                         ::testing::Values(ContactCase{"malo_child", "Malo", true, true, true},
                                           ContactCase{"malo_alone", "Malo", false, false, true},
                                           ContactCase{"coin", "Coin", true, false, false},
                                           ContactCase{"player", "Player", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
