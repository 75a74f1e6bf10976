/*
 * Checks the parts that move hazards on their own: birds, a dropper, a spinner and missiles. Each
 * test builds an object, advances a known number of frames and compares where it ended up.
 * Dropper, spinner and missile go by game time, whereas a bird moves sideways by a fixed amount
 * per frame and climbs by time. A bird also stops at a time scale of one half, and a hit changes
 * its speed through its isVivo flag.
 */
#include "game/hazards/movers.h"

#include <cmath>
#include <set>

#include "game/game_state.h"
#include "support/world_fixture.h"

using namespace cumulo;
using cumulo_test::WorldTest;

namespace {

class MoverTest : public WorldTest {
protected:
    // Birds start at y 10, so expected heights are 10 plus the climb. The helper fills _animator
    // but not _bird, which the tests read only after a first step.
    Bird* makeBird(bool left, float velocidad = 0.5f) {
        eng::GameObject* o = scene().create("Ave");
        o->setLocalPosition({0, 10, 0});
        o->add<eng::Sprite>();
        o->add<eng::Collider>()->size = {0.8f, 0.5f};
        anim = o->add<eng::Animator>();
        return o->addWith<Bird>([&](Bird& b) {
            b.Left = left;
            b.velocidad = velocidad;
            b._animator = eng::CompRef<eng::Animator>(anim);
        });
    }
    eng::Animator* anim = nullptr;
};

// ---- birds ------------------------------------------------------------------------

struct BirdRateCase {
    const char* name;
    int fps;
    bool left;
    float unitsPerSecond;  // signed sideways speed
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const BirdRateCase& c, std::ostream* os) { *os << c.name; }

class BirdRate : public MoverTest, public ::testing::WithParamInterface<BirdRateCase> {};

TEST_P(BirdRate, StepsPerFrameSidewaysAndClimbsAThirdOfTheBaseSpeed) {
    const BirdRateCase& c = GetParam();
    Bird* b = makeBird(c.left);
    double dt = 1.0 / c.fps;
    // As many steps as there are frames in a second, so one second passes in every case and only
    // the number of frames differs.
    step(c.fps, dt);  // one second
    eng::Vec3 p = b->gameObject()->position();
    // The default 0.5 is added per frame: 60 frames give 30 units and 30 frames give 15. The climb
    // goes by time and is the same 2.07 at both rates.
    EXPECT_NEAR(p.x, c.unitsPerSecond, 1e-3);
    EXPECT_NEAR(p.y, 10 + 6.2f / 3, 1e-3);
    EXPECT_EQ(p.z, 0);
    EXPECT_EQ(b->_bird->flipX, !c.left) << "the art faces left; a bird flying right is mirrored";
}

INSTANTIATE_TEST_SUITE_P(Rates, BirdRate,
                         ::testing::Values(BirdRateCase{"left_60fps", 60, true, -30},
                                           BirdRateCase{"left_30fps", 30, true, -15},
                                           BirdRateCase{"right_60fps", 60, false, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverTest, ABirdFlyingRightIsMirroredFromItsFirstFrame) {
    Bird* b = makeBird(false);
    step();
    EXPECT_TRUE(b->_bird->flipX);
    EXPECT_GT(b->gameObject()->position().x, 0);
}

TEST_F(MoverTest, ABaseSpeedChangeChangesTheBirdsClimb) {
    game().partidaActual.velocidadVuelo = 9;
    // A sideways speed of 0 leaves only the climb: a third of 9 is 3 a second, so 10 becomes 13
    // and then 16.
    Bird* b = makeBird(true, 0);
    step(60);
    EXPECT_NEAR(b->gameObject()->position().y, 13, 1e-3);
    game().partidaActual.recorridoActual = 5000;  // the distance does not count for birds
    step(60);
    EXPECT_NEAR(b->gameObject()->position().y, 16, 1e-3);
}

struct HitCase {
    const char* tag;
    bool hits;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.tag; }

class BirdHit : public MoverTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BirdHit, TheCharacterInAnyFormKnocksItAwayAndNothingElseDoes) {
    Bird* b = makeBird(true, 0.1f);
    eng::GameObject* other = scene().create("Otro");
    other->tag = GetParam().tag;
    // Parked 30 units above the bird, so the first step brings no contact and the bird is seen to
    // change only after the move.
    other->setLocalPosition({0, 40, 0});
    other->add<eng::Collider>();
    step();
    other->setPosition(b->gameObject()->position());
    step();
    EXPECT_EQ(b->isVivo, !GetParam().hits);
    // Exactly one trigger for a hit and none otherwise, so a handler that fired twice for one
    // contact would fail.
    EXPECT_EQ(anim->triggersFired().size(), GetParam().hits ? 1u : 0u);
    EXPECT_TRUE(b->gameObject()) << "a bird never removes itself";
}

INSTANTIATE_TEST_SUITE_P(Tags, BirdHit,
                         ::testing::Values(HitCase{"Player", true}, HitCase{"Rocket", true},
                                           HitCase{"MiniRocket", true}, HitCase{"Malo", false},
                                           HitCase{"Coin", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(MoverTest, AHitBirdKeepsItsDirectionAtHalfItsSpeedAndHalfItsClimb) {
    Bird* b = makeBird(false, 0.2f);
    step();
    // The flag is set directly, without a contact. The starting position is read afterwards
    // because the first step already moved the bird at full speed.
    b->isVivo = false;
    eng::Vec3 p0 = b->gameObject()->position();
    step(60);
    eng::Vec3 p1 = b->gameObject()->position();
    // Half of 0.2 is 0.1 per frame, 6 units in 60 frames, still to the right. The climb halves
    // from 6.2 / 3 to 6.2 / 6 a second.
    EXPECT_NEAR(p1.x - p0.x, 60 * 0.1f, 1e-3);
    EXPECT_NEAR(p1.y - p0.y, 6.2f / 6, 1e-3);
}

TEST_F(MoverTest, EveryMoverStandsStillWhilePaused) {
    Bird* b = makeBird(true);
    eng::GameObject* s = scene().create("Bomba");
    s->add<RocketSombrilla>();
    eng::GameObject* g = scene().create("Sierra");
    g->add<GirarContinua>();
    eng::GameObject* m = scene().create("Misil");
    m->add<MissileMover>();
    // Lets every object start and move once before the positions are taken, so the pause is tested
    // on movers already under way.
    step();
    engine.time().timeScale = 0;
    eng::Vec3 bp = b->gameObject()->position(), sp = s->position(), mp = m->position();
    float gr = g->rotation();
    step(120);
    EXPECT_EQ(b->gameObject()->position(), bp);
    EXPECT_EQ(s->position(), sp);
    EXPECT_EQ(m->position(), mp);
    EXPECT_EQ(g->rotation(), gr);
}

TEST_F(MoverTest, ABirdAlsoFreezesWhenTheGameIsSlowedRatherThanPaused) {
    Bird* b = makeBird(true);
    step();
    // At half speed game time still passes, so a bird that merely multiplied by the elapsed time
    // would go on climbing. It stands still because of the scale itself.
    engine.time().timeScale = 0.5f;
    eng::Vec3 p = b->gameObject()->position();
    step(30);
    EXPECT_EQ(b->gameObject()->position(), p);
}

// ---- droppers, spinners, missiles -----------------------------------------------------

TEST_F(MoverTest, RocketSombrillaLowersItsObjectSteadily) {
    eng::GameObject* o = scene().create("Bomba");
    // The z of 3 is there to be lost: the dropper keeps x but puts the object at z 0. In 120
    // frames, two seconds at 0.5, y falls from 5 to 4.
    o->setLocalPosition({1, 5, 3});
    o->addWith<RocketSombrilla>([](RocketSombrilla& r) { r.velocidad = 0.5f; });
    step(120);
    EXPECT_NEAR(o->position().y, 4, 1e-3);
    EXPECT_EQ(o->position().x, 1);
    EXPECT_EQ(o->position().z, 0);
}

struct SpinCase {
    int speed;
    double seconds;
    float degrees;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.speed << " degrees/s for " << c.seconds << " s"; }

class Spin : public MoverTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spin, TurnsBySpeedTimesGameTime) {
    eng::GameObject* o = scene().create("Sierra");
    o->setLocalRotation(10);
    o->addWith<GirarContinua>([&](GirarContinua& g) { g.speed = GetParam().speed; });
    run(GetParam().seconds);
    // The angle is not wrapped at a full turn: 400 degrees from a start of 10 reads as 410, and
    // two seconds at -90 read as -170.
    EXPECT_NEAR(o->rotation(), 10 + GetParam().degrees, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Spin,
                         ::testing::Values(SpinCase{400, 1.0, 400}, SpinCase{-90, 2.0, -180},
                                           SpinCase{0, 1.0, 0}));

struct HeadingCase {
    const char* name;
    float rotation;
    float dx, dy;  // per second at speed 2
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.name; }

class MissileHeading : public MoverTest, public ::testing::WithParamInterface<HeadingCase> {};

// The direction is (sin r, -cos r) times the speed. At 30 degrees and speed 2 that gives (1,
// -1.732), at 90 degrees (2, 0).
TEST_P(MissileHeading, FliesDownAtRotationZeroTurningCounterClockwise) {
    eng::GameObject* o = scene().create("Misil");
    o->setLocalPosition({0, 0, 0});
    o->setLocalRotation(GetParam().rotation);
    o->addWith<MissileMover>([](MissileMover& m) { m.velocidad = 2; });
    run(1.0);
    EXPECT_NEAR(o->position().x, GetParam().dx, 1e-3);
    EXPECT_NEAR(o->position().y, GetParam().dy, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Headings, MissileHeading,
                         ::testing::Values(HeadingCase{"down", 0, 0, -2}, HeadingCase{"quarter_turn", 90, 2, 0},
                                           HeadingCase{"slanted", 30, 1.0f, -1.7320508f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverTest, AMissileWithALifetimeRemovesItself) {
    eng::GameObject* o = scene().create("Misil");
    o->addWith<MissileMover>([](MissileMover& m) { m.vida = 2; });
    eng::ObjRef r(o);
    // The two checks lie at 1.9 s and 2.1 s, on either side of the lifetime of 2, so they do not
    // depend on the exact frame of removal.
    run(1.9);
    EXPECT_TRUE(r);
    run(0.2);
    EXPECT_FALSE(r);
}

TEST_F(MoverTest, AFlappingBirdShowsItsHitPictureOnceHit) {
    Bird* b = makeBird(true, 0);
    auto* flap = b->gameObject()->add<BirdFlap>();
    std::set<std::string> shown;
    // Forty frames are enough for both wing pictures to appear. The set comparison also fails if
    // the hit picture shows while the bird is still alive.
    for (int i = 0; i < 40; ++i) {
        step();
        shown.insert(b->_bird->sprite);
    }
    EXPECT_EQ(shown, (std::set<std::string>{flap->vuelo1, flap->vuelo2}));
    b->isVivo = false;
    step();
    EXPECT_EQ(b->_bird->sprite, flap->golpe);
}

}  // namespace
