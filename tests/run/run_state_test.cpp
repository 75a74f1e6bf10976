// The run state: the speed curve over the distance bands and the reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/game_state.h"
#include "game/run/partida_actual.h"

namespace {

using cumulo::game;

// Holds nothing but the state. The tests reach it through game() and never name the member, and
// they lean on its starting values, such as jugando being false before any reset.
class PartidaActualTest : public ::testing::Test {
protected:
    cumulo::GameState gameState;  // a fresh one for each test
};

// Both ends of every band count; the curve dips after 2000.
TEST_F(PartidaActualTest, SpeedFollowsTheDistanceBands) {
    // The first and last bands have no outer end, so the table closes with the extremes of the
    // type: the smallest distance must still add 0 and the largest 7.5.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // A row gives a distance and what is added to the base speed there. Rows mostly come in pairs,
    // the first and last distance of one band: 101 and 200 both add 0.5, while 201 already adds
    // 0.6.
    struct Case {
        std::int32_t distance;
        float increment;
    } cases[] = {
        {kMin, 0},    {-1, 0},      {0, 0},       {100, 0},     {101, 0.5f},  {200, 0.5f},  {201, 0.6f},
        {300, 0.6f},  {301, 1.0f},  {500, 1.0f},  {501, 2.0f},  {800, 2.0f},  {801, 2.5f},  {1000, 2.5f},
        {1001, 3.0f}, {1200, 3.0f}, {1201, 3.4f}, {1500, 3.4f}, {1501, 3.8f}, {2000, 3.8f}, {2001, 3.0f},
        {2300, 3.0f}, {2301, 3.5f}, {2500, 3.5f}, {2501, 3.7f}, {2800, 3.7f}, {2801, 4.0f}, {3200, 4.0f},
        {3201, 4.3f}, {3800, 4.3f}, {3801, 4.8f}, {4200, 4.8f}, {4201, 5.0f}, {5000, 5.0f}, {5001, 5.5f},
        {6000, 5.5f}, {6001, 6.0f}, {7000, 6.0f}, {7001, 6.5f}, {8000, 6.5f}, {8001, 7.0f}, {9000, 7.0f},
        {9001, 7.5f}, {kMax, 7.5f},
    };
    // Two bases show that the increment is added and not scaled: at 501 the speeds are 6.2 + 2 =
    // 8.2 and 3 + 2 = 5.
    for (float base : {6.2f, 3.0f}) {
        game().partidaActual.velocidadVuelo = base;
        for (const Case& c : cases) {
            game().partidaActual.recorridoActual = c.distance;
            EXPECT_FLOAT_EQ(game().partidaActual.getSpeedY(), base + c.increment)
                << c.distance << " base " << base;
        }
    }
    // The last pass set the base to 3, so a getter that stored its sum back into the field would
    // show up here.
    EXPECT_FLOAT_EQ(game().partidaActual.velocidadVuelo, 3.0f) << "reading the speed changes nothing";
}

TEST_F(PartidaActualTest, APowerSetsTheSpeedWhateverTheDistance) {
    // The reset puts velocidadPoder at 5.2, the value expected in the loop below.
    game().partidaActual.ResetGame();
    game().partidaActual.poderActivo = true;
    // Without the power these distances would give different speeds, for example 6.2 at 0, 11.2 at
    // 5000 and 13.7 at 9001.
    for (std::int32_t d : {-50, 0, 5000, 9001}) {
        game().partidaActual.recorridoActual = d;
        EXPECT_FLOAT_EQ(game().partidaActual.getSpeedY(), 5.2f) << d;
    }
    // A new value must show at the next call, which proves the speed comes from the field and is
    // not a fixed 5.2.
    game().partidaActual.velocidadPoder = 12;
    EXPECT_FLOAT_EQ(game().partidaActual.getSpeedY(), 12.0f);
}

// Every field but the time of day goes back; the run is on.
TEST_F(PartidaActualTest, ResetStartsARunAndKeepsTheNight) {
    // A fresh state is not yet playing, so jugando being true at the end is the work of the reset.
    // conVida already starts true and has to be cleared below to prove anything.
    EXPECT_FALSE(game().partidaActual.jugando);
    EXPECT_TRUE(game().partidaActual.conVida);
    // The values set from here on differ from those the reset gives, so a field it skipped would
    // fail its check. isNoche is the exception: it must keep the value set here.
    game().partidaActual.velocidadVuelo = 1;
    game().partidaActual.velocidadHorizontal = 3;
    game().partidaActual.left = true;
    game().partidaActual.coins = 40;
    game().partidaActual.timeItemBadMin = 9;
    game().partidaActual.timeItemBadMax = 9;
    game().partidaActual.poderActivo = true;
    game().partidaActual.recorridoActual = 777;
    game().partidaActual.velocidadPoder = 20;
    game().partidaActual.velocidadPoderH = 1;
    game().partidaActual.conVida = false;
    game().partidaActual.isNoche = true;
    game().partidaActual.enVideo = true;
    game().partidaActual.isJefe = true;
    game().partidaActual.ResetGame();
    EXPECT_FLOAT_EQ(game().partidaActual.velocidadVuelo, 6.2f);
    EXPECT_EQ(game().partidaActual.velocidadHorizontal, 50);
    EXPECT_FALSE(game().partidaActual.left);
    EXPECT_EQ(game().partidaActual.coins, 0);
    EXPECT_FLOAT_EQ(game().partidaActual.timeItemBadMin, 1.5f);
    EXPECT_FLOAT_EQ(game().partidaActual.timeItemBadMax, 4.0f);
    EXPECT_FALSE(game().partidaActual.poderActivo);
    EXPECT_EQ(game().partidaActual.recorridoActual, 0);
    EXPECT_FLOAT_EQ(game().partidaActual.velocidadPoder, 5.2f);
    EXPECT_EQ(game().partidaActual.velocidadPoderH, 20);
    EXPECT_TRUE(game().partidaActual.conVida);
    EXPECT_TRUE(game().partidaActual.jugando);
    EXPECT_TRUE(game().partidaActual.isNoche) << "the time of day carries over";
    EXPECT_FALSE(game().partidaActual.enVideo);
    EXPECT_FALSE(game().partidaActual.isJefe);
}

}  // namespace
