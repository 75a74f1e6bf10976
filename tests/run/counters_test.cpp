// The distance counter and the labels that show the run's numbers.
#include <cmath>
#include <limits>

#include "game/game_state.h"
#include "game/run/contador.h"
#include "game/run/hud_counters.h"
#include "run_fixture.h"

namespace {

using cumulo::game;

TEST(Distancia, TruncatesTowardZeroPlusTwo) {
    struct Case {
        float y;
        int want;
    } cases[] = {
        {0.0f, 2},
        {0.9f, 2},
        {-0.9f, 2},
        {98.5f, 100},
        {-3.5f, -1},
        {1.0f, 3},
        {-1.0f, 1},
        {399.99f, 401},
        {-2.0f, 0},
        // Saturates rather than wrapping on absurd heights.
        {3e9f, std::numeric_limits<std::int32_t>::max()},
        {-3e9f, std::numeric_limits<std::int32_t>::min()},
        {std::nanf(""), 2},
    };
    for (const Case& c : cases) EXPECT_EQ(cumulo::Contador::Distancia(c.y), c.want) << "y = " << c.y;
}

class ContadorTest : public cumulo_test::RunTest {};

// Recomputed from the height every frame: it follows the character down too.
TEST_F(ContadorTest, FollowsTheHeightBothWays) {
    eng::GameObject* player = make("PlayerJugador1");
    make("Contador")->addWith<cumulo::Contador>([&](cumulo::Contador& c) { c.ubicacion = player; });
    step();
    EXPECT_EQ(game().partidaActual.recorridoActual, 2);
    player->setPosition({0, 98.5f, 0});
    step();
    EXPECT_EQ(game().partidaActual.recorridoActual, 100);
    player->setPosition({1.9f, -3.5f, 0});
    step();
    EXPECT_EQ(game().partidaActual.recorridoActual, -1);
}

TEST_F(ContadorTest, WithoutItsReferenceTheDistanceStays) {
    eng::GameObject* player = make("PlayerJugador1");
    player->setPosition({0, 50, 0});
    make("Contador")->addWith<cumulo::Contador>([&](cumulo::Contador& c) { c.ubicacion = player; });
    step();
    EXPECT_EQ(game().partidaActual.recorridoActual, 52);
    player->destroy();
    step(2);
    EXPECT_EQ(game().partidaActual.recorridoActual, 52);
}

TEST(FormatoMetros, FiveDigitsAtLeastThenM) {
    struct Case {
        long long v;
        const char* want;
    } cases[] = {
        {42, "00042M"},        {123456, "123456M"},
        {-1, "-00001M"},       {0, "00000M"},
        {99999, "99999M"},     {100000, "100000M"},
        {-123456, "-123456M"}, {std::numeric_limits<std::int32_t>::min(), "-2147483648M"},
    };
    for (const Case& c : cases) EXPECT_EQ(cumulo::FormatoMetros(c.v), c.want) << c.v;
}

class HudTest : public cumulo_test::RunTest {
protected:
    template <class Counter>
    eng::TextLabel* labelWith(eng::GameObject* parent = nullptr) {
        eng::GameObject* o = make("Etiqueta", parent);
        auto* l = o->add<eng::TextLabel>();
        o->add<Counter>();
        return l;
    }
};

// Each label shows its own source, in its own format, and follows changes
// on the next frame without being told.
TEST_F(HudTest, EachCounterShowsItsSource) {
    auto* coin = labelWith<cumulo::GetCoin>();
    auto* heart = labelWith<cumulo::GetCorazon>();
    auto* power = labelWith<cumulo::GetPoderes>();
    auto* runCoins = labelWith<cumulo::GetPointActual>();
    auto* best = labelWith<cumulo::GetRecord>();
    auto* dist = labelWith<cumulo::GetRecorrido>();
    game().saveLoad.datos->coin = 1000;
    game().saveLoad.datos->corazon = 3;
    game().saveLoad.datos->poder = 0;
    game().saveLoad.datos->record = 250;
    game().partidaActual.coins = 17;
    game().partidaActual.recorridoActual = 42;
    step();
    EXPECT_EQ(coin->text, "1000");
    EXPECT_EQ(heart->text, "3");
    EXPECT_EQ(power->text, "0");
    EXPECT_EQ(runCoins->text, "17");
    EXPECT_EQ(best->text, "00250M");
    EXPECT_EQ(dist->text, "00042M");

    game().saveLoad.datos->coin = 0;
    game().saveLoad.datos->corazon = -2;
    game().partidaActual.recorridoActual = -1;
    step();
    EXPECT_EQ(coin->text, "0");
    EXPECT_EQ(heart->text, "-2");
    EXPECT_EQ(dist->text, "-00001M");
}

// A label in a panel that opens shows the current value in that same frame,
// before any per-frame step.
TEST_F(HudTest, ShowsTheValueTheMomentItsPanelOpens) {
    eng::GameObject* panel = make("Panel");
    auto* dist = labelWith<cumulo::GetRecorrido>(panel);
    auto* best = labelWith<cumulo::GetRecord>(panel);
    panel->setActive(false);
    step();
    game().partidaActual.recorridoActual = 777;
    game().saveLoad.datos->record = 900;
    panel->setActive(true);
    EXPECT_EQ(dist->text, "00777M");
    EXPECT_EQ(best->text, "00900M");
}

// Labels made before the world's distance counter (the run's labels sit in
// the interface, the counter in the world): each frame the label shows the
// distance of that same frame, not the one before.
TEST_F(HudTest, ShowsTheValueOfTheFrameItIsDrawnIn) {
    auto* dist = labelWith<cumulo::GetRecorrido>();
    eng::GameObject* player = make("PlayerJugador1");
    make("Contador")->addWith<cumulo::Contador>([&](cumulo::Contador& c) { c.ubicacion = player; });
    for (int y : {0, 10, 25, 26, 100}) {
        player->setPosition({0, static_cast<float>(y), 0});
        step();
        EXPECT_EQ(dist->text, cumulo::FormatoMetros(y + 2)) << "at height " << y;
    }
}

// A reload of the saved record is what the labels show: no stale copy.
TEST_F(HudTest, ReadsTheRecordThroughTheHolderAfterALoad) {
    auto* coin = labelWith<cumulo::GetCoin>();
    game().saveLoad.datos->coin = 55;
    game().saveLoad.SaveDataG();
    game().saveLoad.datos->coin = 1;
    step();
    EXPECT_EQ(coin->text, "1");
    game().saveLoad.LoadDataG();
    step();
    EXPECT_EQ(coin->text, "55");
}

}  // namespace
