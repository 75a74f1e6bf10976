#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "content/world_generators.h"
#include "game/game_state.h"
#include "game/hazards/enemigos.h"
#include "game/hazards/movers.h"
#include "game/hazards/pickups.h"
#include "game/world/spawners.h"
#include "support/world_fixture.h"

using namespace cumulo;
using cumulo_test::WorldTest;

namespace {

// Depth-first search that tests the starting object before its children, so a root that carries
// the tag itself also counts as a match.
bool hasTaggedDescendant(const eng::GameObject* o, const std::string& tag) {
    if (o->tag == tag) return true;
    for (auto& c : o->children())
        if (hasTaggedDescendant(c.get(), tag)) return true;
    return false;
}

// Flattens the set into one list: ten single templates, then the five groups. A template kind
// added to WorldTemplates has to be added here too, or the checks that walk this list pass it by.
std::vector<eng::TemplatePtr> everyTemplate(const content::WorldTemplates& t) {
    std::vector<eng::TemplatePtr> all = {t.coin,      t.cloud, t.powerUpItem, t.alien,  t.missile,
                                         t.explosion, t.burst, t.pickup,      t.revive, t.destructorBad};
    // Looping over addresses avoids copying the groups, and needs all five members to have the
    // same type.
    for (auto* v : {&t.badCombos, &t.birdsRight, &t.birdsLeft, &t.enemies, &t.badItems})
        all.insert(all.end(), v->begin(), v->end());
    return all;
}

class ContentTest : public WorldTest {
protected:
    // GoogleTest constructs a new fixture object for each test, so makeWorldTemplates runs again
    // each time. This matters because some tests write into template components.
    content::WorldTemplates t = content::makeWorldTemplates();
};

// ---- the templates ---------------------------------------------------------------------

TEST_F(ContentTest, EveryTemplateIsThereWithItsTagAndPicture) {
    // Stops the test at the first null template, since the lines below dereference them without
    // asking again.
    for (auto& tp : everyTemplate(t)) ASSERT_TRUE(tp);
    EXPECT_EQ(t.coin->root()->tag, "Coin");
    EXPECT_EQ(t.coin->root()->get<eng::Sprite>()->sprite, "coin");
    EXPECT_TRUE(t.coin->root()->get<Coin>()->efect == t.pickup);
    EXPECT_EQ(t.cloud->root()->tag, "Nubes");
    auto* nubes = t.cloud->root()->get<ExplocionNubes>();
    ASSERT_TRUE(nubes);
    EXPECT_EQ(nubes->nube8, "cloud_8");
    EXPECT_TRUE(nubes->Esplocion == t.burst);
    EXPECT_EQ(t.powerUpItem->root()->tag, "ActivarPoder");
    EXPECT_EQ(t.powerUpItem->root()->get<eng::Sprite>()->sprite, "powerup");
    EXPECT_TRUE(t.powerUpItem->root()->get<eng::Collider>());
    // Looks through the whole tree because the tag may not sit on the root; the next test forbids
    // that.
    EXPECT_TRUE(hasTaggedDescendant(t.missile->root(), "Malo"));
    EXPECT_GE(t.badCombos.size(), 6u);
    EXPECT_EQ(t.badItems.size(), 4u);
    for (auto& b : t.badItems) EXPECT_TRUE(hasTaggedDescendant(b->root(), "Malo"));
    const std::map<eng::TemplatePtr, std::string> fx = {
        {t.explosion, "explosion"}, {t.burst, "burst"}, {t.pickup, "sparkle"}, {t.revive, "revive"}};
    for (auto& [tp, id] : fx) EXPECT_EQ(tp->root()->get<eng::Sprite>()->sprite, id);
}

TEST_F(ContentTest, NoTemplateRootIsTaggedMaloSoBreakingAHazardNeverTakesItsSpawner) {
    // An enemy removes a hazard's parent: a "Malo" root would take the spawner with it.
    for (auto& tp : everyTemplate(t)) EXPECT_NE(tp->root()->tag, "Malo") << tp->root()->name;
}

TEST_F(ContentTest, EveryCombinationLeavesAStraightWayThrough) {
    for (auto& comb : t.badCombos) {
        // Rows are keyed by the exact y of a slot, so slots count as one row only when their
        // heights are equal to the bit. Two slots in the same place fill one column, as the set
        // drops duplicates.
        std::map<float, std::set<float>> rows;  // row y -> occupied columns
        for (auto& slot : comb->root()->children()) {
            ASSERT_TRUE(slot->get<ItemBadCreate>()) << comb->root()->name;
            rows[slot->localPosition().y].insert(slot->localPosition().x);
        }
        ASSERT_FALSE(rows.empty());
        // Columns still open in every row seen so far. Erasing goes by exact float value, so the
        // slots' x must be these same three literals. A row with slots at -1.9 and 1.9 leaves just
        // 0.
        std::set<float> freeEverywhere = {-1.9f, 0.0f, 1.9f};
        for (auto& [y, cols] : rows) {
            EXPECT_LE(cols.size(), 2u) << comb->root()->name << " row " << y << " blocks all three columns";
            for (float c : cols) freeEverywhere.erase(c);
        }
        // Stricter than the check on each row. Rows {-1.9, 0} and {0, 1.9} each leave a gap, yet
        // together they close all three columns and the set ends up empty.
        EXPECT_FALSE(freeEverywhere.empty()) << comb->root()->name;
        EXPECT_TRUE(comb->root()->get<eng::Collider>()) << "the clean-up line needs something to touch";
    }
}

TEST_F(ContentTest, SlotsDrawFromTheFourBadItems) {
    for (auto& comb : t.badCombos)
        for (auto& slot : comb->root()->children()) {
            auto* s = slot->get<ItemBadCreate>();
            // Compares the slot's first and last choice with the ends of badItems; index 3 needs
            // the size of four expected in the first test.
            EXPECT_TRUE(s->item1 == t.badItems[0]);
            EXPECT_TRUE(s->item4 == t.badItems[3]);
        }
}

TEST_F(ContentTest, BirdsComeFourPerSideFlyingAcrossFromTheirSide) {
    ASSERT_EQ(t.birdsRight.size(), 4u);
    ASSERT_EQ(t.birdsLeft.size(), 4u);
    // Left is expected true for the birdsRight group and false for birdsLeft, so the flag is the
    // opposite of the group's name.
    for (auto& b : t.birdsRight) EXPECT_TRUE(b->root()->get<Bird>()->Left);
    for (auto& b : t.birdsLeft) EXPECT_FALSE(b->root()->get<Bird>()->Left);
    for (auto& b : t.birdsRight) {
        auto* a = b->root()->get<eng::Animator>();
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->clips.count("Final"));
        EXPECT_EQ(b->root()->get<eng::Sprite>()->sprite, "bird_fly_1");
    }
}

TEST_F(ContentTest, EnemiesCloseByLeavingAndOneOfThemIsTheBoss) {
    ASSERT_TRUE(t.alien->root()->get<Alien>());
    EXPECT_EQ(t.alien->root()->get<eng::Sprite>()->sprite, "alien");
    ASSERT_GE(t.enemies.size(), 2u);
    int bosses = 0;
    std::set<std::string> art;
    for (auto& e : t.enemies) {
        ASSERT_TRUE(e->root()->get<Enemigo>()) << e->root()->name;
        art.insert(e->root()->get<eng::Sprite>()->sprite);
        // IndicarBadActi is what marks the boss here. Exactly one entry may carry it, and that
        // entry must use the boss sprite.
        if (e->root()->get<IndicarBadActi>()) {
            ++bosses;
            EXPECT_EQ(e->root()->get<eng::Sprite>()->sprite, "boss");
        }
    }
    EXPECT_EQ(bosses, 1);
    EXPECT_TRUE(art.count("enemy_1") && art.count("enemy_2"));
    for (auto& e : t.enemies) {
        auto* a = e->root()->get<eng::Animator>();
        // Has to come before the clips["Final"] lookup, because operator[] on a map would insert
        // an empty clip under a missing key.
        ASSERT_TRUE(a && a->clips.count("Final"));
        EXPECT_EQ(a->clips["Final"].end, eng::Animator::End::Destroy);
    }
}

// ---- templates in a scene ---------------------------------------------------------------

TEST_F(ContentTest, EachEnemyShootsFromItsOwnCopyAndLeavesWhenDone) {
    // Serves as parent for each shooter, and its children are where the loop below looks for the
    // missiles.
    eng::GameObject* gen = scene().create("GeneradorAlien");
    eng::GameObject* player = scene().create("PlayerJugador1");
    std::vector<eng::TemplatePtr> all = {t.alien};
    all.insert(all.end(), t.enemies.begin(), t.enemies.end());
    step();
    for (auto& tp : all) {
        // The player is set on the template's component before instantiating, so the copy starts
        // out with it.
        if (auto* a = tp->root()->get<Alien>()) a->Player = player;
        if (auto* e = tp->root()->get<Enemigo>()) e->Player = player;
        eng::GameObject* e = scene().instantiate(*tp, {0, 6.6f, 0}, 0, gen);
        eng::ObjRef ref(e);
        if (auto* en = e->get<Enemigo>()) {
            ASSERT_TRUE(en->ubicacionBala);
            EXPECT_EQ(en->ubicacionBala->parent(), e) << "the muzzle is the copy's own";
        }
        // Every missile keeps its warhead: the shooter's trigger never touches it.
        bool sawMissile = false;
        // Allows at most 3600 frames, one minute at 60 steps a second, and ends early once ref
        // reports that the shooter is gone.
        for (int f = 0; f < 60 * 60 && ref; ++f) {
            step();
            for (auto& k : gen->children()) {
                if (k.get() == e || k->name != "Misil") continue;
                sawMissile = true;
                // Checks missiles until they are 3 units below the shooter; from its starting
                // height of 6.6 that means above 3.6. Lower ones may have lost their warhead.
                if (k->position().y > e->position().y - 3) {
                    EXPECT_TRUE(hasTaggedDescendant(k.get(), "Malo")) << tp->root()->name;
                }
            }
        }
        EXPECT_TRUE(sawMissile) << tp->root()->name;
        EXPECT_FALSE(ref) << tp->root()->name << " should have left after its last missile";
        // Clears leftover missiles, so that one from this shooter cannot set sawMissile for the
        // next.
        for (auto& k : gen->children()) k->destroy();
        step();
    }
    EXPECT_FALSE(game().partidaActual.isJefe) << "the boss took its flag with it";
}

TEST_F(ContentTest, EffectsMadeByTheirOwnersAreRemovedByThemAndTheReviveEffectByItself) {
    eng::ObjRef revive(scene().instantiate(*t.revive, {0, 0, 0}));
    eng::ObjRef explosion(scene().instantiate(*t.explosion, {0, 0, 0}));
    step();
    // Two seconds outlast the revive effect. The explosion has no creator in this scene, so it has
    // to be there still.
    run(2);
    EXPECT_FALSE(revive) << "nobody else removes the revive effect";
    EXPECT_TRUE(explosion) << "its creator removes it, after 5 s";
}

TEST_F(ContentTest, TheBadItemBreakerClearsHazardsAroundItAndThenGoes) {
    eng::GameObject* combo = scene().instantiate(*t.badCombos[2], {0, 1, 0});  // "S.S"
    // Gives the slots' ItemBadCreate time to make their hazards. The assert that follows shows
    // there is something to break; on an empty combination the later check would pass without
    // proving anything.
    step(2);
    ASSERT_TRUE(hasTaggedDescendant(combo, "Malo"));
    eng::ObjRef zone(scene().instantiate(*t.destructorBad, {0, 0, 0}));
    step(2);
    EXPECT_FALSE(hasTaggedDescendant(combo, "Malo"));
    run(1);
    EXPECT_FALSE(zone);
}

// ---- a whole world -------------------------------------------------------------------------

// Stands in for the character and the distance counter: climbs at the run's
// speed while alive and keeps the distance from its height.
class Escalador : public eng::Cloneable<Escalador, eng::Behaviour> {
public:
    // While conVida is false it returns before moving, so height and distance both freeze. The
    // distance is the height cut to a whole number plus 2: at y 10.7 it is 12.
    void onFrame() override {
        if (!game().partidaActual.conVida) return;
        eng::Vec3 p = gameObject()->position();
        p.y += game().partidaActual.getSpeedY() * eng::time().deltaTime;
        gameObject()->setPosition(p);
        game().partidaActual.recorridoActual = static_cast<int>(p.y) + 2;
    }
};

class WholeWorld : public ContentTest {
protected:
    // Builds the world as a template first and then instantiates it. The player is added before
    // addWorldGenerators, which takes a pointer to it.
    void SetUp() override {
        ContentTest::SetUp();
        auto world = std::make_shared<eng::Template>("GameJugando");
        world->root()->tag = "GameJugando";
        content::Maker m = content::Maker::of(*world);
        eng::GameObject* p = m("PlayerJugador1", world->root());
        p->tag = "Player";
        auto* c = p->add<eng::Collider>();
        c->shape = eng::Collider::Shape::Circle;
        c->radius = 0.45f;
        p->add<Escalador>();
        content::addWorldGenerators(m, world->root(), p, t);
        root = scene().instantiate(*world, {0, 0, 0});
        // p belongs to the template, so the live player has to be looked up by name in the copy.
        player = root->child("PlayerJugador1");
    }

    // Everything a spawner made that is still in play.
    std::vector<eng::GameObject*> spawned() {
        // Lists the direct children of each object under root whose name starts with "Generador";
        // a combination counts once, without the items inside it. The pointers are good until a
        // step destroys their objects, so callers ask again after stepping.
        std::vector<eng::GameObject*> out;
        for (auto& g : root->children())
            if (g->name.rfind("Generador", 0) == 0)
                for (auto& k : g->children()) out.push_back(k.get());
        return out;
    }

    eng::GameObject* root = nullptr;
    eng::GameObject* player = nullptr;
};

TEST_F(WholeWorld, TheNamesOtherPartsLookUpAreThere) {
    step();
    EXPECT_TRUE(scene().find("GeneradorAlien"));
    EXPECT_TRUE(scene().find("GeneradorAlien")->get<AlienGenerador>());
    for (const char* n :
         {"GeneradorCoins", "GeneradorComb", "GeneradorNubes", "GeneradorAves", "GeneradorPoder"})
        EXPECT_TRUE(root->child(n)) << n;
}

TEST_F(WholeWorld, ThingsAppearAheadOfTheCharacterOffTheTopOfTheScreen) {
    step();
    float py = player->position().y;
    // Despite its name, the list holds whatever the generators have made in the first step, so the
    // height rule applies to all of it.
    auto coins = spawned();
    ASSERT_FALSE(coins.empty());
    for (auto* c : coins) EXPECT_GT(c->position().y, py + 7.84f) << "popped in on screen";
}

TEST_F(WholeWorld, ATenMinuteRunStaysBoundedAndLeavesNothingBehind) {
    const int kFramesPerMinute = 60 * 60;
    std::size_t peakEarly = 0, peakLate = 0, peak = 0;
    std::map<std::string, int> tagsSeen;
    int enemiesSeen = 0;
    // Holds addresses for counting and does not dereference them later. An enemy placed at a freed
    // address is not counted again, so the total is a lower bound, which suits the "at least 5"
    // check.
    std::set<const eng::GameObject*> enemies;
    for (int minute = 0; minute < 10; ++minute) {
        for (int f = 0; f < kFramesPerMinute; ++f) {
            step();
            // Samples twice a second of game time, as walking all spawned objects on each of 36000
            // frames would be slow.
            if (f % 30) continue;
            std::size_t n = scene().objectCount();
            peak = std::max(peak, n);
            // Minutes count from 0, so this is the third minute, after the world has filled up.
            // Its peak is the yardstick for the last minute: with 300 objects here, the limit
            // there is 700.
            if (minute == 2) peakEarly = std::max(peakEarly, n);
            if (minute == 9) peakLate = std::max(peakLate, n);
            float py = player->position().y;
            for (auto* o : spawned()) {
                // Whatever falls behind meets the clean-up line, 6.75 to 8.25 below the character.
                auto* c = o->get<eng::Collider>();
                ASSERT_TRUE(c) << o->name << " has nothing for the clean-up line to touch";
                float x0, y0, x1, y1;
                c->bounds(x0, y0, x1, y1);
                // y1 is the collider's top edge, so an object fails once it lies wholly below the
                // line. With the player at 100 that is a top edge at 91.75 or lower.
                ASSERT_GT(y1, py - 8.25f) << o->name << " left behind at minute " << minute;
                ASSERT_LT(std::fabs(o->position().x), 16.0f) << o->name << " drifted away";
                if (o->get<Alien>() || o->get<Enemigo>()) enemies.insert(o);
                tagsSeen[o->tag]++;
            }
        }
    }
    enemiesSeen = static_cast<int>(enemies.size());
    // Over 600 seconds this asks for an average climb of more than 8.3 units a second.
    EXPECT_GT(game().partidaActual.recorridoActual, 5000);
    EXPECT_GT(game().partidaActual.coins, 100);
    EXPECT_GE(enemiesSeen, 5);
    EXPECT_TRUE(tagsSeen.count("Coin") && tagsSeen.count("Nubes") && tagsSeen.count("ActivarPoder"));
    RecordProperty("peak_objects", static_cast<int>(peak));
    EXPECT_LT(peak, 1500u);
    EXPECT_LT(peakLate, peakEarly * 2 + 100) << "the world keeps growing";
}

TEST_F(WholeWorld, NothingNewAppearsWhileTheCharacterIsDead) {
    run(30);
    game().partidaActual.conVida = false;
    // One step with conVida cleared before the snapshot, so anything made in the frame of the
    // change counts as old.
    step();
    std::set<const eng::GameObject*> before;
    for (auto* o : spawned()) before.insert(o);
    run(20);
    for (auto* o : spawned()) EXPECT_TRUE(before.count(o)) << o->name << " appeared while dead";
    game().partidaActual.conVida = true;
    run(5);
    std::size_t fresh = 0;
    // Counts newcomers alone; objects of the snapshot that have left since make no difference.
    for (auto* o : spawned()) fresh += before.count(o) ? 0 : 1;
    EXPECT_GT(fresh, 0u) << "spawning resumes after a revival";
}

TEST_F(WholeWorld, DestroyingTheWorldTakesEverythingSpawnedWithIt) {
    run(60);
    ASSERT_FALSE(spawned().empty());
    // root and player must not be used after this, which is why the final check asks the scene and
    // not spawned().
    root->destroy();
    run(6);  // effects last at most five seconds
    EXPECT_EQ(scene().objectCount(), 0u);
}

}  // namespace
