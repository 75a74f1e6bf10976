// The run state: the speed curve over the distance bands and the reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/run/partida_actual.h"

namespace {

using cumulo::PartidaActual;

class PartidaActualTest : public ::testing::Test {
protected:
    void SetUp() override { PartidaActual::RestoreInitial(); }
    void TearDown() override { PartidaActual::RestoreInitial(); }
};

// Both ends of every band count; the curve dips after 2000.
TEST_F(PartidaActualTest, SpeedFollowsTheDistanceBands) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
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
    for (float base : {6.2f, 3.0f}) {
        PartidaActual::velocidadVuelo = base;
        for (const Case& c : cases) {
            PartidaActual::recorridoActual = c.distance;
            EXPECT_FLOAT_EQ(PartidaActual::getSpeedY(), base + c.increment) << c.distance << " base " << base;
        }
    }
    EXPECT_FLOAT_EQ(PartidaActual::velocidadVuelo, 3.0f) << "reading the speed changes nothing";
}

TEST_F(PartidaActualTest, APowerSetsTheSpeedWhateverTheDistance) {
    PartidaActual::ResetGame();
    PartidaActual::poderActivo = true;
    for (std::int32_t d : {-50, 0, 5000, 9001}) {
        PartidaActual::recorridoActual = d;
        EXPECT_FLOAT_EQ(PartidaActual::getSpeedY(), 5.2f) << d;
    }
    PartidaActual::velocidadPoder = 12;
    EXPECT_FLOAT_EQ(PartidaActual::getSpeedY(), 12.0f);
}

// Every field but the time of day goes back; the run is on.
TEST_F(PartidaActualTest, ResetStartsARunAndKeepsTheNight) {
    EXPECT_FALSE(PartidaActual::jugando);
    EXPECT_TRUE(PartidaActual::conVida);
    PartidaActual::velocidadVuelo = 1;
    PartidaActual::velocidadHorizontal = 3;
    PartidaActual::left = true;
    PartidaActual::coins = 40;
    PartidaActual::timeItemBadMin = 9;
    PartidaActual::timeItemBadMax = 9;
    PartidaActual::poderActivo = true;
    PartidaActual::recorridoActual = 777;
    PartidaActual::velocidadPoder = 20;
    PartidaActual::velocidadPoderH = 1;
    PartidaActual::conVida = false;
    PartidaActual::isNoche = true;
    PartidaActual::enVideo = true;
    PartidaActual::isJefe = true;
    PartidaActual::ResetGame();
    EXPECT_FLOAT_EQ(PartidaActual::velocidadVuelo, 6.2f);
    EXPECT_EQ(PartidaActual::velocidadHorizontal, 50);
    EXPECT_FALSE(PartidaActual::left);
    EXPECT_EQ(PartidaActual::coins, 0);
    EXPECT_FLOAT_EQ(PartidaActual::timeItemBadMin, 1.5f);
    EXPECT_FLOAT_EQ(PartidaActual::timeItemBadMax, 4.0f);
    EXPECT_FALSE(PartidaActual::poderActivo);
    EXPECT_EQ(PartidaActual::recorridoActual, 0);
    EXPECT_FLOAT_EQ(PartidaActual::velocidadPoder, 5.2f);
    EXPECT_EQ(PartidaActual::velocidadPoderH, 20);
    EXPECT_TRUE(PartidaActual::conVida);
    EXPECT_TRUE(PartidaActual::jugando);
    EXPECT_TRUE(PartidaActual::isNoche) << "the time of day carries over";
    EXPECT_FALSE(PartidaActual::enVideo);
    EXPECT_FALSE(PartidaActual::isJefe);
}

}  // namespace
