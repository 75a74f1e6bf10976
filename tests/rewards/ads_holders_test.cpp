// The two advert holders over the simulated network: loading and retrying,
// showing, the reward, and what starts a holder again after it gave up.
#include <functional>
#include <string>
#include <vector>

#include "game/rewards/premios.h"
#include "game/save/load_data.h"
#include "rewards_fixture.h"

namespace rewards_test {
namespace {

using cumulo::AdsAndroidBonifi;
using cumulo::ADSInterstitial;
using cumulo::PartidaActual;
using cumulo::SaveLoad;

using HoldersTest = RewardsTest;

TEST_F(HoldersTest, HandlersAreSubscribedInTheirOrderAndAdsUseTheUnitSettings) {
    ADSInterstitial::adUnitId = "unit-i";
    AdsAndroidBonifi::adUnitId = "unit-r";
    ADSInterstitial::Inicializar();
    AdsAndroidBonifi::Inicializar();
    EXPECT_EQ(ADSInterstitial::current()->subscriptionLog(),
              (std::vector<std::string>{"loaded", "failedToLoad", "opening", "closed", "leavingApplication"}));
    EXPECT_EQ(AdsAndroidBonifi::current()->subscriptionLog(),
              (std::vector<std::string>{"loaded", "failedToLoad", "opening", "failedToShow", "userEarnedReward",
                                        "closed"}));
    EXPECT_EQ(ADSInterstitial::current()->unitId(), "unit-i");
    EXPECT_EQ(AdsAndroidBonifi::current()->unitId(), "unit-r");
    EXPECT_EQ(ADSInterstitial::current()->kind(), eng::Advert::Kind::Interstitial);
    EXPECT_EQ(AdsAndroidBonifi::current()->kind(), eng::Advert::Kind::Rewarded);
    ADSInterstitial::adUnitId.clear();
    AdsAndroidBonifi::adUnitId.clear();
}

TEST_F(HoldersTest, ALoadTakesHalfASecondOfRealTime) {
    AdsAndroidBonifi::Inicializar();
    ADSInterstitial::Inicializar();
    pump(0.4);
    EXPECT_FALSE(AdsAndroidBonifi::isLoad());
    EXPECT_FALSE(ADSInterstitial::isLoad());
    pump(0.1);
    EXPECT_TRUE(AdsAndroidBonifi::isLoad());
    EXPECT_TRUE(ADSInterstitial::isLoad());
    EXPECT_EQ(AdsAndroidBonifi::requests, 1);
    EXPECT_EQ(ADSInterstitial::requests, 1);
}

// After 13 failed loads in a row a holder rests; each holder has its own ways
// back to loading.
struct Restart {
    const char* name;
    std::function<int()> requests;
    std::function<int()> solicitud;
    std::function<void()> start;
    std::function<void(eng::Engine&)> restart;
};

TEST_F(HoldersTest, ThirteenFailuresInARowStopTheRetriesUntilARestart) {
    eng::GameObject* premio = make("Premio");
    premio->setActive(false);
    frame();
    std::vector<Restart> cases = {
        {"interstitial by MostrarAnuncio", [] { return ADSInterstitial::requests; },
         [] { return ADSInterstitial::solicitud; }, [] { ADSInterstitial::Inicializar(); },
         [](eng::Engine&) { ADSInterstitial::MostrarAnuncio(); }},
        {"rewarded by a video request", [] { return AdsAndroidBonifi::requests; },
         [] { return AdsAndroidBonifi::solicitud; }, [] { AdsAndroidBonifi::Inicializar(); },
         [premio](eng::Engine&) { EXPECT_FALSE(AdsAndroidBonifi::MostrarAnuncio(premio)); }},
        {"rewarded by the periodic check", [] { return AdsAndroidBonifi::requests; },
         [] { return AdsAndroidBonifi::solicitud; }, [] { AdsAndroidBonifi::Inicializar(); },
         [](eng::Engine& e) {
             eng::GameObject* o = e.scene().create("LoadDataProbe");
             o->setActive(false);
             auto* ld = o->add<cumulo::LoadData>();
             ld->ReiniciarBono();  // what the timer runs
             o->destroy();
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ADSInterstitial::Reset();
        AdsAndroidBonifi::Reset();
        ads().reset();
        ads().setMode(plat::SimulatedAds::Mode::Empty);
        c.start();
        pump(10);
        EXPECT_EQ(c.requests(), 13) << "the first load and 12 retries";
        EXPECT_EQ(c.solicitud(), 13);
        pump(30);
        EXPECT_EQ(c.requests(), 13) << "resting: no attempt of its own";

        ads().setMode(plat::SimulatedAds::Mode::Fill);
        c.restart(engine);
        EXPECT_EQ(c.requests(), 14);
        pump(0.5);
        EXPECT_EQ(c.solicitud(), 0) << "a success clears the failure count";
    }
}

TEST_F(HoldersTest, ThePeriodicCheckAloneMakesOneAttemptAfterTheHolderGaveUp) {
    // The check does not clear the failure count, so each check is one try.
    ads().setMode(plat::SimulatedAds::Mode::Empty);
    AdsAndroidBonifi::Inicializar();
    pump(10);
    ASSERT_EQ(AdsAndroidBonifi::requests, 13);
    AdsAndroidBonifi::Inicializar();
    pump(10);
    EXPECT_EQ(AdsAndroidBonifi::requests, 14);
    EXPECT_EQ(AdsAndroidBonifi::solicitud, 14);
}

TEST_F(HoldersTest, AVideoRequestWithNothingLoadedStartsALoadAndChangesNothingElse) {
    eng::GameObject* viejo = make("PremioViejo");
    eng::GameObject* nuevo = make("PremioNuevo");
    viejo->setActive(false);
    nuevo->setActive(false);
    frame();
    AdsAndroidBonifi::MostrarAnuncio(viejo);  // nothing loaded yet
    PartidaActual::enVideo = true;            // e.g. the heart shop held it
    cumulo::Datos before = *SaveLoad::datos;
    int requests = AdsAndroidBonifi::requests;

    EXPECT_FALSE(AdsAndroidBonifi::MostrarAnuncio(nuevo));
    EXPECT_EQ(AdsAndroidBonifi::requests, requests + 1);
    EXPECT_FALSE(PartidaActual::enVideo);
    EXPECT_EQ(AdsAndroidBonifi::premioActual(), nuevo);
    EXPECT_EQ(AdsAndroidBonifi::shown, 0);
    EXPECT_FALSE(ads().showing().active);
    EXPECT_EQ(*SaveLoad::datos, before);
    EXPECT_FALSE(hasFile(SaveLoad::FileDatos));
    EXPECT_FALSE(nuevo->activeSelf());
}

TEST_F(HoldersTest, AWatchedVideoGrantsAndReloadsTwice) {
    eng::GameObject* premio = make("Premio");
    premio->setActive(false);
    frame();
    AdsAndroidBonifi::Inicializar();
    pump(0.5);
    ASSERT_TRUE(AdsAndroidBonifi::isLoad());
    AdsAndroidBonifi::solicitud = 3;

    EXPECT_TRUE(AdsAndroidBonifi::MostrarAnuncio(premio));
    EXPECT_TRUE(PartidaActual::enVideo);
    EXPECT_FALSE(AdsAndroidBonifi::isLoad()) << "a shown advert is used up";
    pump(0);
    EXPECT_TRUE(ads().showing().active);
    EXPECT_EQ(AdsAndroidBonifi::solicitud, 0) << "opening";
    pump(4.8);
    EXPECT_FALSE(premio->activeSelf());
    EXPECT_TRUE(PartidaActual::enVideo);
    pump(0.2);
    EXPECT_TRUE(premio->activeSelf()) << "watched to the end";
    EXPECT_FALSE(PartidaActual::enVideo);
    EXPECT_EQ(AdsAndroidBonifi::requests, 2) << "first reload, after the reward";
    const eng::Advert* first = AdsAndroidBonifi::current();

    ads().closeShowing();
    pump(0);
    EXPECT_FALSE(ads().showing().active);
    EXPECT_EQ(AdsAndroidBonifi::requests, 3) << "second reload, after closing";
    EXPECT_NE(AdsAndroidBonifi::current(), first);
    pump(0.5);
    EXPECT_TRUE(AdsAndroidBonifi::isLoad());
}

TEST_F(HoldersTest, AVideoClosedEarlyEarnsNothing) {
    eng::GameObject* premio = make("Premio");
    premio->setActive(false);
    frame();
    AdsAndroidBonifi::Inicializar();
    pump(0.5);
    AdsAndroidBonifi::MostrarAnuncio(premio);
    pump(3);
    ads().closeShowing();
    pump(6);
    EXPECT_FALSE(premio->activeSelf());
    EXPECT_FALSE(PartidaActual::enVideo);
    EXPECT_TRUE(AdsAndroidBonifi::isLoad()) << "reloaded after closing";
}

TEST_F(HoldersTest, ARewardObjectAlreadyActiveDoesNotGrantAgain) {
    eng::GameObject* premio = make("Premio");
    premio->addWith<cumulo::PremioEnable>([](cumulo::PremioEnable& p) {
        p.corazon = true;
        p.cantidad = 2;
    });
    frame();  // active from the start: granted once on creation
    ASSERT_EQ(SaveLoad::datos->corazon, 7);
    AdsAndroidBonifi::Inicializar();
    pump(0.5);
    AdsAndroidBonifi::MostrarAnuncio(premio);
    pump(5);
    ads().closeShowing();
    pump(0);
    EXPECT_EQ(SaveLoad::datos->corazon, 7);
}

TEST_F(HoldersTest, FailModeReportsAFailedShowAndClearsTheVideoFlag) {
    eng::GameObject* premio = make("Premio");
    premio->setActive(false);
    frame();
    ads().setMode(plat::SimulatedAds::Mode::Fail);
    AdsAndroidBonifi::Inicializar();
    pump(0.5);
    ASSERT_TRUE(AdsAndroidBonifi::isLoad()) << "loads still succeed";
    EXPECT_TRUE(AdsAndroidBonifi::MostrarAnuncio(premio));
    EXPECT_TRUE(PartidaActual::enVideo);
    pump(0);
    EXPECT_FALSE(ads().showing().active);
    EXPECT_FALSE(PartidaActual::enVideo);
    EXPECT_EQ(AdsAndroidBonifi::solicitud, 1);
    EXPECT_EQ(AdsAndroidBonifi::requests, 2) << "a new load after the failed show";
    pump(10);
    EXPECT_FALSE(premio->activeSelf());

    // The interstitial has no failed-to-show handler: it loads again on the
    // next check that finds nothing loaded.
    ADSInterstitial::Inicializar();
    pump(0.5);
    ADSInterstitial::MostrarAnuncio();
    pump(3);
    EXPECT_FALSE(ads().showing().active);
    EXPECT_EQ(SaveLoad::evaluador->accionesForAds, 0);
    EXPECT_FALSE(ADSInterstitial::isLoad());
    ADSInterstitial::MostrarAnuncio();
    EXPECT_EQ(ADSInterstitial::requests, 2);
}

TEST_F(HoldersTest, AnInterstitialOpeningSavesTheAdvertCountAndClosingReloads) {
    ADSInterstitial::Inicializar();
    pump(0.5);
    SaveLoad::evaluador->accionesForAds = 30;
    ADSInterstitial::solicitud = 5;
    ADSInterstitial::MostrarAnuncio();
    EXPECT_EQ(ADSInterstitial::shown, 1);
    pump(0);
    EXPECT_EQ(ADSInterstitial::solicitud, 0);
    EXPECT_EQ(SaveLoad::evaluador->accionesForAds, 10);
    ASSERT_TRUE(hasFile(SaveLoad::FileEvaluador));
    SaveLoad::evaluador->accionesForAds = 99;
    SaveLoad::LoadDataEvaluador();
    EXPECT_EQ(SaveLoad::evaluador->accionesForAds, 10) << "saved at the opening";

    // An interstitial can be closed only after two seconds.
    pump(1.5);
    ads().closeShowing();
    pump(0);
    EXPECT_TRUE(ads().showing().active);
    EXPECT_FALSE(ads().showing().closable);
    pump(0.5);
    EXPECT_TRUE(ads().showing().closable);
    ads().closeShowing();
    pump(0);
    EXPECT_FALSE(ads().showing().active);
    EXPECT_EQ(ADSInterstitial::requests, 2);
    pump(0.5);
    EXPECT_TRUE(ADSInterstitial::isLoad());
}

TEST_F(HoldersTest, AReplacedAdvertRaisesNothing) {
    // A holder that starts again while a load is under way must not end up
    // with two chains of retries.
    ads().setMode(plat::SimulatedAds::Mode::Empty);
    ADSInterstitial::Inicializar();
    pump(0.2);
    ADSInterstitial::Inicializar();
    pump(0.5);
    EXPECT_EQ(ADSInterstitial::solicitud, 1);
    EXPECT_EQ(ADSInterstitial::requests, 3);
}

TEST_F(HoldersTest, WithoutARegisteredServiceNothingFills) {
    eng::setAdService(nullptr);
    AdsAndroidBonifi::Inicializar();
    for (int i = 0; i < 20; ++i) eng::adService().update(0.1);
    EXPECT_FALSE(AdsAndroidBonifi::isLoad());
    EXPECT_EQ(AdsAndroidBonifi::requests, 13);
    EXPECT_EQ(AdsAndroidBonifi::solicitud, 13);
}

}  // namespace
}  // namespace rewards_test
