/*
 * Plays contacts between the character and items, coins and hazards, and checks what each one does
 * to the powers, the banked count, the sweep and the character's life. Objects are spawned out of
 * reach, moved onto the character and given one frame, in which the contact is handled. The
 * outcome depends on the shared run state: poderActivo decides whether an item starts a power or
 * is banked, and whether a hazard kills. Timed waits place a contact in a chosen phase of a power.
 */
#include "game/game_state.h"
#include "game/hazards/pickups.h"
#include "game/powers/colicion_player.h"
#include "game/powers/limpiador.h"
#include "game/run/perder.h"
#include "powers_fixture.h"

using namespace cumulo;
using cumulo_test::PowersTest;

namespace {

// The character with its pick-up and death behaviours, and the sweep with
// its clearing zone that blows up hazards.
class PickupTest : public PowersTest {
protected:
    void SetUp() override {
        PowersTest::SetUp();
        player = scene().create("PlayerJugador1");
        player->tag = "Player";
        player->add<eng::Collider>()->size = {1, 1};
        player->addWith<Perder>([&](Perder& p) { p.Player = player; });
        // The zone is a child of the sweep and starts switched off, so hazards are cleared only
        // once Limpiador turns it on.
        zone = scene().create("ZonaLimpieza", sweep);
        zone->add<eng::Collider>()->size = {6, 12};
        zone->add<DestruirItemMalo>();
        zone->setActive(false);
        sweep->addWith<Limpiador>([&](Limpiador& l) { l.limpiador = zone; });
        // Two-second timers keep the phases short: the camera lowers from 2 s to about 2.55 s, and
        // the object goes off 2.5 s later, at about 5.05 s.
        rocket = makePower("Rocket", 2.0f);
        bubble = makePower("Burbuja", 2.0f, true);
        mini = makePower("MiniRocket", 2.0f);
        colicion = player->addWith<ColicionPlayer>([&](ColicionPlayer& c) {
            c.rocket = rocket.obj;
            c.buble = bubble.obj;
            c.miniRocket = mini.obj;
            c.Efect = efect;
            c.Limpiador = sweep;
        });
        step();
    }

    // Something with a trigger, far from everything, then moved onto the character.
    eng::GameObject* spawn(const std::string& name, const std::string& tag, eng::Vec3 at = {20, 20, 0}) {
        // Tests keep the result in an eng::ObjRef, which turns false once the object is destroyed;
        // a plain pointer could not be tested for that.
        eng::GameObject* o = scene().create(name);
        o->tag = tag;
        o->add<eng::Collider>()->size = {0.5f, 0.5f};
        o->setPosition(at);
        return o;
    }
    // Moves an object onto the character and plays the contact frame.
    void touch(eng::GameObject* o) {
        o->setPosition(player->position());
        step();
    }
    // Counts switched-on objects, so a power that is winding down still counts although its
    // immunity may be gone.
    int activePowers() const {
        return rocket.obj->activeSelf() + bubble.obj->activeSelf() + mini.obj->activeSelf();
    }

    eng::GameObject* player = nullptr;
    eng::GameObject* zone = nullptr;
    Power rocket, bubble, mini;
    // Kept so that a test can redirect the objects a draw chooses from.
    ColicionPlayer* colicion = nullptr;
};

// The item is used up on contact, and starting a power leaves the banked count at 5 and writes no
// save file.
TEST_F(PickupTest, APickUpStartsOnePowerAndShowsTheEffectAndSweepForASecond) {
    step();
    eng::ObjRef item = spawn("Item", "ActivarPoder");
    touch(item.get());
    EXPECT_FALSE(item);
    EXPECT_EQ(activePowers(), 1);
    EXPECT_TRUE(efect->activeSelf());
    EXPECT_TRUE(sweep->activeSelf());
    EXPECT_TRUE(zone->activeSelf());
    // The contact frame only switches the power's object on; the immunity flag is checked after
    // one more frame, on which the power starts.
    step();
    EXPECT_TRUE(game().partidaActual.poderActivo);
    run(1.05);
    EXPECT_FALSE(efect->activeSelf());
    EXPECT_FALSE(sweep->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->poder, 5);
    EXPECT_EQ(savedPoder(), std::nullopt);
}

TEST_F(PickupTest, APickUpDuringAPowerIsBankedAndReachesTheFileWithTheNextSave) {
    // Writes the file first, so that savedPoder() has a 5 to compare with; without a file it
    // returns nullopt.
    game().saveLoad.SaveDataG();
    ASSERT_EQ(savedPoder(), 5);
    eng::ObjRef first = spawn("Item1", "ActivarPoder");
    touch(first.get());
    step();
    ASSERT_TRUE(game().partidaActual.poderActivo);
    // Switched off by hand so that seeing it on again can only come from the second item.
    efect->setActive(false);

    eng::ObjRef second = spawn("Item2", "ActivarPoder");
    touch(second.get());
    EXPECT_FALSE(second);
    EXPECT_EQ(activePowers(), 1);  // no second power
    EXPECT_TRUE(efect->activeSelf());
    EXPECT_TRUE(sweep->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->poder, 6);
    EXPECT_EQ(savedPoder(), 5);  // not saved here
    game().saveLoad.SaveDataG();
    EXPECT_EQ(savedPoder(), 6);
}

TEST_F(PickupTest, OtherTagsArePassedOver) {
    eng::ObjRef coin = spawn("Moneda", "Coin");
    touch(coin.get());
    EXPECT_TRUE(coin);
    EXPECT_EQ(activePowers(), 0);
    EXPECT_FALSE(efect->activeSelf());
}

// A draw on a power that has lost its immunity but is not over is lost: the item goes, nothing
// restarts and the count stays at 5.
TEST_F(PickupTest, ADrawOnAPowerStillWindingDownUsesTheItemUp) {
    colicion->buble = colicion->miniRocket = rocket.obj;  // every draw lands on it
    rocket.obj->setActive(true);
    step();
    run(2.7);  // timer 2 s, lowering 0.55 s: winding down
    ASSERT_FALSE(game().partidaActual.poderActivo);
    ASSERT_TRUE(rocket.obj->activeSelf());
    eng::ObjRef item = spawn("Item", "ActivarPoder");
    touch(item.get());
    step();
    EXPECT_FALSE(item);
    EXPECT_FALSE(game().partidaActual.poderActivo);
    EXPECT_EQ(game().saveLoad.datos->poder, 5);
}

// A hazard touching the character at some moment of a power.
struct HazardCase {
    const char* name;
    bool bubble;   // which power runs
    // A negative value means that no power is started at all.
    double after;  // seconds after the start of the power
    // Also tells whether the hazard remains: a harmless contact leaves it in the scene, a deadly
    // one removes it.
    bool survives;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const HazardCase& c, std::ostream* os) { *os << c.name; }

class HazardDuringPower : public PickupTest, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(HazardDuringPower, IsHarmlessWhileTheImmunityLasts) {
    const HazardCase& c = GetParam();
    if (c.after >= 0) {
        (c.bubble ? bubble : rocket).obj->setActive(true);
        step();
        run(c.after);
    }
    eng::ObjRef hazard = spawn("Mina", "Malo");
    touch(hazard.get());
    EXPECT_EQ(player->activeSelf(), c.survives);
    EXPECT_EQ(game().partidaActual.conVida, c.survives);
    EXPECT_EQ(bool(hazard), c.survives);  // the death check takes the hazard with it
}

INSTANTIATE_TEST_SUITE_P(Moments, HazardDuringPower,
                         ::testing::Values(HazardCase{"no_power", false, -1, false},
                                           HazardCase{"rocket_running", false, 1.0, true},
                                           HazardCase{"rocket_lowering_camera", false, 2.3, true},
                                           HazardCase{"rocket_winding_down", false, 3.0, false},
                                           HazardCase{"bubble_winding_down", true, 3.0, true},
                                           HazardCase{"bubble_over", true, 5.2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickupTest, TheSweepClearsTheHazardsInItsZoneForOneSecond) {
    // The 6 by 12 zone reaches 3 to each side and 6 up and down, so (1.5, 3) and (-2, -4) lie
    // inside and (0, 40) outside. The coin at (0, 2) is inside too, and only its tag spares it.
    eng::ObjRef near1 = spawn("Mina1", "Malo", {1.5f, 3, 0});
    eng::ObjRef near2 = spawn("Sierra", "Malo", {-2, -4, 0});
    eng::ObjRef far = spawn("Lejos", "Malo", {0, 40, 0});
    eng::ObjRef coin = spawn("Moneda", "Coin", {0, 2, 0});
    step();
    sweep->setActive(true);
    EXPECT_TRUE(zone->activeSelf());
    step();
    EXPECT_FALSE(near1);
    EXPECT_FALSE(near2);
    EXPECT_TRUE(far);
    EXPECT_TRUE(coin);  // only hazards go
    // With the frame already played this is just under one second; the next 0.1 s crosses it.
    run(0.95);
    EXPECT_TRUE(zone->activeSelf());
    run(0.1);
    EXPECT_FALSE(zone->activeSelf());
    // Once off, it clears nothing.
    eng::ObjRef late = spawn("Tarde", "Malo", {1, 1, 0});
    step(2);
    EXPECT_TRUE(late);
}

TEST_F(PickupTest, ASweepWithoutAZoneDoesNothing) {
    eng::GameObject* bare = scene().create("SinZona");
    // Off while the behaviour is added, so the activation below is the one under test, with
    // limpiador never set.
    bare->setActive(false);
    auto* l = bare->add<Limpiador>();
    bare->setActive(true);
    step(90);
    EXPECT_FALSE(l->isInvoking());
}

TEST_F(PickupTest, ABubbleBreakerEndsTheBubbleOnItsFirstHazard) {
    eng::GameObject* b = bubble.obj;
    b->add<eng::Collider>()->size = {2, 2};
    b->addWith<DestruirItemMalo>([&](DestruirItemMalo& d) {
        // Control names the power to end, and desativarPoderes makes the first hazard end it as
        // well as being destroyed.
        d.Control = b;
        d.desativarPoderes = true;
    });
    b->setActive(true);
    step();
    ASSERT_TRUE(game().partidaActual.poderActivo);
    eng::ObjRef hazard = spawn("Mina", "Malo");
    touch(hazard.get());
    EXPECT_FALSE(hazard);
    EXPECT_TRUE(player->activeSelf());
    run(0.2);
    EXPECT_FALSE(game().partidaActual.poderActivo);
    EXPECT_FALSE(b->activeSelf());
    // The same resting value as after RegularCam: eleven steps of 0.1 up from -0.5.
    EXPECT_NEAR(cam->bias, 0.6f, 1e-6f);
    // Its pending timer is gone: a new bubble lasts its full time.
    b->setActive(true);
    step();
    run(2.5);
    EXPECT_TRUE(game().partidaActual.poderActivo);
}

}  // namespace
