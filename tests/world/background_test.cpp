// The scrolling tiles, the time of day and the random looks.
#include <gtest/gtest.h>

#include <map>

#include "audio/audio_fixture.h"
#include "engine/random.h"
#include "game/game_state.h"
#include "game/world/background_scrolling.h"
#include "game/world/background_time.h"

using namespace cumulo;

namespace {

// The carrier's sprite gives the tile length, and three separate tiles are wired in as bottom
// (f1), middle (f2) and top (f3). The array tiles keeps the order of creation while f1 to f3
// change owner as tiles jump, so comparing the two shows which tile moved.
class ScrollTest : public cumulo_test::AudioTest {
protected:
    // Tiles of length 10 stacked around `middleY`; a plain camera at `camY`.
    void build(float middleY, float camY, float tileSize = 10, eng::Vec2 carrierScale = {1, 1}) {
        build(scene(), middleY, camY, tileSize, carrierScale);
    }
    // The tiles always stand 10 apart, whatever size is passed, so a caller that changes tileSize
    // must choose a carrierScale that keeps their product in y at 10. Each call overwrites cam,
    // tiles and so, which then point into the scene built last.
    void build(eng::Scene& sc, float middleY, float camY, float tileSize = 10, eng::Vec2 carrierScale = {1, 1}) {
        cam = sc.create("Camara");
        cam->add<eng::Camera>();
        cam->setPosition({0, camY, 0});
        eng::GameObject* fondo = sc.create("Fondo");
        fondo->setLocalScale(carrierScale);
        fondo->add<eng::Sprite>()->size = {6, tileSize};
        for (int i = 0; i < 3; ++i) {
            tiles[i] = sc.create("Fondo" + std::to_string(i + 1));
            // A middleY of 10 puts the tiles at 0, 10 and 20. The x of 0.5 and z of 2 differ from
            // zero so that a jump that reset them would show.
            tiles[i]->setPosition({0.5f, middleY + static_cast<float>(i - 1) * 10, 2});
        }
        so = fondo->addWith<ScrollingObject>([&](ScrollingObject& s) {
            s.f1 = eng::ObjRef(tiles[0]);
            s.f2 = eng::ObjRef(tiles[1]);
            s.f3 = eng::ObjRef(tiles[2]);
        });
    }
    // Takes the index of creation, not the present role: y(0) is the tile that began at the
    // bottom, even after it has jumped to the top.
    float y(int i) { return tiles[i]->position().y; }

    eng::GameObject* cam = nullptr;
    eng::GameObject* tiles[3] = {};
    ScrollingObject* so = nullptr;
};

// The expected moves agree with both heights being cut to whole numbers toward zero and compared
// with the middle plus or minus 5. Around a middle of 10, a camera at 14.99 counts as 14 and stays
// below the edge at 15, while 5.99 counts as 5 and has reached the bottom edge.
TEST_F(ScrollTest, TilesMoveAtTheEdgesOfTheMiddleTile) {
    enum Move { None, Up, Down };
    struct Case {
        float middle, camera;
        Move move;
    };
    const Case cases[] = {
        {10, 14.5f, None},
        {10, 14.99f, None},
        {10, 15.0f, Up},
        {10, 15.9f, Up},
        {10, 5.0f, Down},
        {10, 5.5f, Down},
        {10, 5.99f, Down},
        {10, 6.0f, None},
        {0, 5.5f, Up},
        {0, -4.5f, None},
        {0, -5.5f, Down},
        {0, -5.0f, Down},
        // A middle tile at -0.5 counts as 0: the bottom edge is at -5, not -5.5.
        {-0.5f, -5.0f, Down},
        {-0.5f, 4.99f, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "middle " << c.middle << " camera " << c.camera);
        // The fixture's own engine is not stepped here. This one ends with the iteration and takes
        // its objects along, so cam, tiles and so are valid only until then and build must set
        // them again for the next case.
        eng::Engine fresh;  // each case in a scene of its own
        build(fresh.scene(), c.middle, c.camera);
        fresh.step(kDt);
        float low = c.middle - 10, mid = c.middle, high = c.middle + 10;
        switch (c.move) {
            case None:
                EXPECT_EQ(y(0), low);
                EXPECT_EQ(y(1), mid);
                EXPECT_EQ(y(2), high);
                EXPECT_EQ(so->f2, tiles[1]);
                break;
            // The jump is three tile lengths: around a middle of 10 the tile at 0 goes to 30, and
            // the roles then read 10, 20, 30 from the bottom.
            case Up:  // the bottom tile jumps to the top; the old top is the middle
                EXPECT_EQ(y(0), low + 30);
                EXPECT_EQ(so->f1, tiles[1]);
                EXPECT_EQ(so->f2, tiles[2]);
                EXPECT_EQ(so->f3, tiles[0]);
                break;
            // The mirror case: the tile at 20 goes to -10, and the roles then read -10, 0, 10 from
            // the bottom.
            case Down:  // the top tile jumps to the bottom
                EXPECT_EQ(y(2), high - 30);
                EXPECT_EQ(so->f1, tiles[2]);
                EXPECT_EQ(so->f2, tiles[0]);
                EXPECT_EQ(so->f3, tiles[1]);
                break;
        }
        // x and z of the moved tile are kept.
        for (auto* t : tiles) {
            EXPECT_EQ(t->position().x, 0.5f);
            EXPECT_EQ(t->position().z, 2);
        }
    }
}

// The middle goes 10, 20, 30, 40 and stops there, since its top edge at 45 lies above the camera
// at 44. The five extra frames show that the tiles then rest.
TEST_F(ScrollTest, ACameraFarAheadIsCaughtUpOneTilePerFrame) {
    build(10, 44);
    step();
    EXPECT_EQ(so->f2->position().y, 20);
    step();
    EXPECT_EQ(so->f2->position().y, 30);
    step(5);
    EXPECT_EQ(so->f2->position().y, 40);
    EXPECT_EQ(so->f1->position().y, 30);
    EXPECT_EQ(so->f3->position().y, 50);
    // And back down the same way.
    cam->setPosition({0, -26, 0});
    // From 40 down to -30 takes seven moves, so ten frames are enough. At -30 the top edge is -25,
    // still above the camera at -26.
    step(10);
    EXPECT_EQ(so->f2->position().y, -30);
    EXPECT_EQ(so->f1->position().y, -40);
    EXPECT_EQ(so->f3->position().y, -20);
}

TEST_F(ScrollTest, TileLengthComesFromTheCarriersSpriteBounds) {
    // A sprite of 5 scaled by 2 is a tile of 10: the camera at 15 moves a tile.
    build(10, 15, 5, {1, 2});
    step();
    EXPECT_EQ(so->tileLength(), 10);
    EXPECT_EQ(y(0), 30);
}

// The same heights move a tile in the edge cases above, so only the cleared main flag can account
// for the bottom tile staying at 0.
TEST_F(ScrollTest, NoCameraMovesNothing) {
    build(10, 15);
    cam->get<eng::Camera>()->main = false;
    step(3);
    EXPECT_EQ(y(0), 0);
}

// ---- time of day -------------------------------------------------------------

class TimeOfDayTest : public cumulo_test::AudioTest {
protected:
    static constexpr double kStep = 0.25;  // whole seconds fall on a frame exactly
    // The time is read after the step in which the change was seen, and the flag is the value it
    // changed to.
    struct Switch {
        double at;
        bool noche;
    };
    // Steps the engine and notes every change of isNoche.
    std::vector<Switch> watch(double seconds) {
        std::vector<Switch> out;
        bool last = game().partidaActual.isNoche;
        for (double t = 0; t < seconds; t += kStep) {
            engine.step(kStep);
            // The flag is compared once per step, so a step adds at most one entry.
            if (game().partidaActual.isNoche != last) {
                last = game().partidaActual.isNoche;
                out.push_back({now(), last});
            }
        }
        return out;
    }
};

TEST_F(TimeOfDayTest, AlternatesWithTheDelaysOfItsDraws) {
    // Even at the longest delays, five changes take 5 × 89 = 445 s, so the 1000 s played below are
    // enough for any seed.
    for (std::uint64_t seed : {1u, 2u, 3u, 7u, 11u, 42u}) {
        SCOPED_TRACE(seed);
        eng::Random::seed(seed);
        eng::Engine fresh;
        // The run state belongs to the game, not to the engine, so the value left by the previous
        // seed would carry over without this.
        game().partidaActual.isNoche = false;
        eng::GameObject* camaras = fresh.scene().create("Camaras13");
        auto* anim = camaras->add<eng::Animator>();
        camaras->add<CambioTiempo>();
        // The component starts in this step, and the first delay is measured from the time after
        // it.
        fresh.step(kStep);
        double started = fresh.time().time;
        std::vector<Switch> seen;
        bool last = false;
        while (fresh.time().time < 1000) {
            fresh.step(kStep);
            if (game().partidaActual.isNoche != last) {
                last = game().partidaActual.isNoche;
                seen.push_back({fresh.time().time, last});
            }
        }
        ASSERT_GE(seen.size(), 5u);
        double first = seen[0].at - started;
        // The first delay has a higher minimum than the later ones, 60 s against 30 s. One step of
        // slack on both sides covers the grain at which a change can be seen.
        EXPECT_GE(first, 60 - kStep);
        EXPECT_LE(first, 89 + kStep);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].noche, i % 2 == 0);  // night first, then evening, ...
            if (i > 0) {
                double gap = seen[i].at - seen[i - 1].at;
                EXPECT_GE(gap, 30 - kStep);
                EXPECT_LE(gap, 89 + kStep);
            }
        }
        const auto& fired = anim->triggersFired();
        // One trigger belongs to each change, in the same order, so the two lists can be compared
        // by index.
        ASSERT_EQ(fired.size(), seen.size());
        for (std::size_t i = 0; i < fired.size(); ++i)
            EXPECT_EQ(fired[i], i % 2 == 0 ? "PonerNoche" : "PonerTarde");
    }
}

TEST_F(TimeOfDayTest, StartingAtNightTurnsToEveningFirst) {
    game().partidaActual.isNoche = true;
    eng::GameObject* camaras = scene().create("Camaras13");
    auto* anim = camaras->add<eng::Animator>();
    camaras->add<CambioTiempo>();
    auto seen = watch(200);
    // Two changes at the longest delay seen above take 178 s, which fits in the 200 s watched.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_FALSE(seen[0].noche);
    EXPECT_EQ(anim->triggersFired().front(), "PonerTarde");
}

TEST_F(TimeOfDayTest, WithoutAnActiveCamaras13OnlyTheFlagAlternates) {
    eng::GameObject* camaras = scene().create("Camaras13");
    auto* anim = camaras->add<eng::Animator>();
    // The lookup must not find an inactive object, so this animator has to stay without triggers
    // even though its name is right.
    camaras->setActive(false);
    // An animator wired in by hand is dropped too: the lookup decides.
    eng::GameObject* otro = scene().create("OtroAnimador");
    auto* otroAnim = otro->add<eng::Animator>();
    scene().create("Tiempo")->addWith<CambioTiempo>(
        [&](CambioTiempo& c) { c._animator = eng::CompRef<eng::Animator>(otroAnim); });
    auto seen = watch(400);
    EXPECT_GE(seen.size(), 3u);
    EXPECT_TRUE(anim->triggersFired().empty());
    EXPECT_TRUE(otroAnim->triggersFired().empty());
}

TEST_F(TimeOfDayTest, PauseHoldsTheTimeOfDay) {
    scene().create("Camaras13")->add<CambioTiempo>();
    engine.step(kStep);
    engine.time().timeScale = 0;
    // The loop in watch counts its own time, so it ends even though game time stands still.
    auto paused = watch(300);
    EXPECT_TRUE(paused.empty());
    engine.time().timeScale = 1;
    // 100 s is longer than the longest delay of 89 s, so a chain that survived the pause must show
    // a change.
    auto playing = watch(100);
    EXPECT_FALSE(playing.empty());
}

// ---- random looks --------------------------------------------------------------

TEST(SelectSpritesTest, DrawCoversOneToCantidadItem) {
    struct Case {
        int cantidad;
        std::map<std::string, double> share;  // expected share of each look
    };
    // Draws above 3 all give the third look: with 5, the draws 3, 4 and 5 make its share 3 × 0.2 =
    // 0.6, and the fourth and fifth looks never appear although they are set.
    const Case cases[] = {
        {3, {{"a", 1 / 3.0}, {"b", 1 / 3.0}, {"c", 1 / 3.0}}},
        {5, {{"a", 0.2}, {"b", 0.2}, {"c", 0.6}}},
        {1, {{"a", 1.0}}},
    };
    constexpr int kDraws = 3000;
    const std::vector<std::string> looks = {"a", "b", "c", "d", "e"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cantidad);
        eng::Random::seed(99);
        eng::Engine e;
        std::vector<eng::Sprite*> sprites;
        for (int i = 0; i < kDraws; ++i) {
            eng::GameObject* o = e.scene().create("Nube");
            sprites.push_back(o->add<eng::Sprite>());
            o->addWith<SelectSprites>([&](SelectSprites& s) {
                s.item1 = looks[0];
                s.item2 = looks[1];
                s.item3 = looks[2];
                s.item4 = looks[3];
                s.item5 = looks[4];
                s.CantidadItem = c.cantidad;
            });
        }
        e.step(1.0 / 60);
        std::map<std::string, int> count;
        for (auto* s : sprites) count[s->sprite]++;
        // Asking with count leaves the map as it is, where the index operator would insert the
        // key.
        EXPECT_EQ(count.count("d") + count.count("e"), 0u);
        // With 3000 draws the standard deviation of a share is below 0.01, so 0.04 leaves wide
        // room for chance yet tells 0.2 from 0.33.
        for (auto& [look, share] : c.share) EXPECT_NEAR(count[look] / double(kDraws), share, 0.04) << look;
    }
}

TEST(ParallaxEffectTest, CarriesItsSpeedAndMovesNothing) {
    eng::Engine e;
    eng::GameObject* o = e.scene().create("Fondo");
    // A start away from the origin makes both a drift and a reset to zero visible.
    o->setPosition({1, 2, 0});
    auto* p = o->add<ParallaxEffect>();
    EXPECT_EQ(p->movingSpeed, 10);
    for (int i = 0; i < 10; ++i) e.step(1.0 / 60);
    EXPECT_EQ(o->position().x, 1);
    EXPECT_EQ(o->position().y, 2);
}

}  // namespace
