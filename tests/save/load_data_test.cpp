// The start-up sequence: records, advert services, audio switches, the
// screen, and the periodic rewarded-video check in scaled time.
#include "game/save/load_data.h"
#include "content/scene.h"
#include "game/game_state.h"
#include "game/rewards/advert_screen.h"
#include "rewards/rewards_fixture.h"

namespace rewards_test {
namespace {

using cumulo::game;

class LoadDataTest : public RewardsTest {
protected:
    void start() {
        make("LoadData")->add<cumulo::LoadData>();
        driver();
        frame(0.25);  // the scene begins: the sequence runs on creation
    }
    // What advances the advert network in the game's scene, with real time.
    void driver() { make("ServicioAnuncios")->add<cumulo::AdvertScreen>(); }
};

TEST_F(LoadDataTest, AFirstStartEndsWithDefaultsSwitchesOnAndBothServicesLoading) {
    game().configEstatic.isSonido = false;
    game().configEstatic.ismusica = false;
    start();
    EXPECT_EQ(*game().saveLoad.datos, cumulo::Datos{});
    EXPECT_EQ(*game().saveLoad.evaluador, cumulo::Evaluador{});
    EXPECT_TRUE(game().configEstatic.isSonido);
    EXPECT_TRUE(game().configEstatic.ismusica);
    EXPECT_EQ(game().adsAndroidBonifi.requests, 1);
    EXPECT_EQ(game().adsInterstitial.requests, 1);
    EXPECT_TRUE(platform.screenKeptOn);
    EXPECT_EQ(ads().loadsStarted(), 2);
}

TEST_F(LoadDataTest, SavedRecordsAndSwitchesReplaceWhatWasHeld) {
    game().saveLoad.datos->coin = 4321;
    game().saveLoad.fechasActividad->youtube = eng::DateTime::fromLocal(2025, 1, 2, 3, 4, 5).value();
    game().saveLoad.evaluador->isSonido = false;
    game().saveLoad.evaluador->isMusica = true;
    game().saveLoad.evaluador->acciones = 9;
    game().saveLoad.SaveDataG();
    game().saveLoad.SaveDataFechas();
    game().saveLoad.SaveDataEvaluador();
    game().saveLoad.ResetRecords();
    game().configEstatic.isSonido = true;
    game().configEstatic.ismusica = false;
    start();
    EXPECT_EQ(game().saveLoad.datos->coin, 4321);
    EXPECT_EQ(game().saveLoad.fechasActividad->youtube, eng::DateTime::fromLocal(2025, 1, 2, 3, 4, 5).value());
    EXPECT_EQ(game().saveLoad.evaluador->acciones, 9);
    EXPECT_FALSE(game().configEstatic.isSonido);
    EXPECT_TRUE(game().configEstatic.ismusica);
}

// With no fill the holder gives up after its first 13 loads; from then on
// each periodic check is exactly one new load, which makes the checks easy to
// count.
TEST_F(LoadDataTest, TheVideoCheckRunsAt400ThenEvery250ScaledSecondsAndAPauseDelaysIt) {
    ads().setMode(plat::SimulatedAds::Mode::Empty);
    start();
    auto checks = [] { return game().adsAndroidBonifi.requests - 13; };
    auto runTo = [&](double gameTime) {
        while (engine.time().time < gameTime - 1e-6) frame(0.25);
        EXPECT_NEAR(engine.time().time, gameTime, 1e-6);
    };
    runTo(399.75);
    EXPECT_EQ(checks(), 0);
    runTo(400.25);
    EXPECT_EQ(checks(), 1);
    runTo(649.75);
    EXPECT_EQ(checks(), 1);
    runTo(650.25);
    EXPECT_EQ(checks(), 2);

    // 100 real seconds of pause between the checks at 650 and 900.
    engine.time().timeScale = 0;
    for (int i = 0; i < 400; ++i) frame(0.25);
    engine.time().timeScale = 1;
    EXPECT_EQ(checks(), 2);
    runTo(899.75);
    EXPECT_EQ(checks(), 2);
    runTo(900.25);
    EXPECT_EQ(checks(), 3);
    EXPECT_NEAR(engine.time().realtime, 1000.25, 0.02) << "the pause pushed it back in real time";
    runTo(1150.25);
    EXPECT_EQ(checks(), 4);
}

TEST_F(LoadDataTest, ALoadedVideoAtTheCheckStartsNothingAndTheNextCheckStillComes) {
    // Fill mode: the holder loads once and stays loaded; the checks find it
    // loaded and leave it.
    start();
    for (int i = 0; i < 4; ++i) frame(0.25);
    ASSERT_TRUE(game().adsAndroidBonifi.isLoad());
    while (engine.time().time < 401) frame(0.5);
    EXPECT_EQ(game().adsAndroidBonifi.requests, 1);
    int scheduled = 0;
    for (auto& inv : engine.invocations())
        if (inv.name == "ReiniciarBono") {
            ++scheduled;
            EXPECT_GE(inv.due, 650);
            EXPECT_LE(inv.due, 651);
        }
    EXPECT_EQ(scheduled, 1) << "the next check is scheduled";
}

TEST_F(LoadDataTest, DestroyingTheObjectEndsTheChecks) {
    ads().setMode(plat::SimulatedAds::Mode::Empty);
    make("LoadData")->add<cumulo::LoadData>();
    driver();
    frame(0.25);
    engine.scene().findAnyByName("LoadData")->destroy();
    while (engine.time().time < 700) frame(0.5);
    EXPECT_EQ(game().adsAndroidBonifi.requests, 13);
}

TEST_F(LoadDataTest, TheGamesSceneRunsTheSequenceBeforeAnyOtherBehaviour) {
    cumulo::content::buildScene(engine.scene());
    ASSERT_FALSE(engine.scene().roots().empty());
    eng::GameObject* first = engine.scene().roots().front().get();
    EXPECT_EQ(first->name, "LoadData");
    ASSERT_FALSE(engine.scene().behaviours().empty());
    EXPECT_NE(dynamic_cast<cumulo::LoadData*>(engine.scene().behaviours().front()), nullptr);
    EXPECT_EQ(game().adsInterstitial.adUnitId, CUMULO_AD_UNIT_INTERSTITIAL);
    EXPECT_EQ(game().adsAndroidBonifi.adUnitId, CUMULO_AD_UNIT_REWARDED);
}

}  // namespace
}  // namespace rewards_test
