// The two advert holders over the simulated network: loading and retrying,
// showing, the reward, and what starts a holder again after it gave up.
#include <functional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/rewards/premios.h"
#include "game/save/load_data.h"
#include "rewards_fixture.h"

namespace rewards_test {
namespace {

using cumulo::game;
using cumulo::SaveLoad;

using HoldersTest = RewardsTest;

// The unit ids are set before Inicializar because that call creates the advert that carries them.
// The logs are compared as vectors, so a handler subscribed in another order fails the test as
// much as a lost one.
TEST_F(HoldersTest, HandlersAreSubscribedInTheirOrderAndAdsUseTheUnitSettings) {
    game().adsInterstitial.adUnitId = "unit-i";
    game().adsAndroidBonifi.adUnitId = "unit-r";
    game().adsInterstitial.Inicializar();
    game().adsAndroidBonifi.Inicializar();
    // There is no failedToShow here, unlike in the rewarded list below. An interstitial that fails
    // to show therefore starts no reload by itself.
    EXPECT_EQ(game().adsInterstitial.current()->subscriptionLog(),
              (std::vector<std::string>{"loaded", "failedToLoad", "opening", "closed", "leavingApplication"}));
    EXPECT_EQ(game().adsAndroidBonifi.current()->subscriptionLog(),
              (std::vector<std::string>{"loaded", "failedToLoad", "opening", "failedToShow", "userEarnedReward",
                                        "closed"}));
    EXPECT_EQ(game().adsInterstitial.current()->unitId(), "unit-i");
    EXPECT_EQ(game().adsAndroidBonifi.current()->unitId(), "unit-r");
    EXPECT_EQ(game().adsInterstitial.current()->kind(), eng::Advert::Kind::Interstitial);
    EXPECT_EQ(game().adsAndroidBonifi.current()->kind(), eng::Advert::Kind::Rewarded);
    game().adsInterstitial.adUnitId.clear();
    game().adsAndroidBonifi.adUnitId.clear();
}

TEST_F(HoldersTest, ALoadTakesHalfASecondOfRealTime) {
    game().adsAndroidBonifi.Inicializar();
    game().adsInterstitial.Inicializar();
    pump(0.4);
    EXPECT_FALSE(game().adsAndroidBonifi.isLoad());
    EXPECT_FALSE(game().adsInterstitial.isLoad());
    // 0.4 + 0.1 reaches the half second, so both loads finish in this wait. The request counts of
    // 1 show that waiting alone does not ask again.
    pump(0.1);
    EXPECT_TRUE(game().adsAndroidBonifi.isLoad());
    EXPECT_TRUE(game().adsInterstitial.isLoad());
    EXPECT_EQ(game().adsAndroidBonifi.requests, 1);
    EXPECT_EQ(game().adsInterstitial.requests, 1);
}

// After 13 failed loads in a row a holder rests; each holder has its own ways
// back to loading.
struct Restart {
    // Label for the trace, so a failing assertion names its case.
    const char* name;
    // The two counters are read through functions because the holders are different objects, and
    // each call must see the present value.
    std::function<int()> requests;
    std::function<int()> solicitud;
    // Makes the first load, with which the chain of failures begins.
    std::function<void()> start;
    // The way back to loading under test. It receives the engine because the periodic check needs
    // a scene to build its object in.
    std::function<void(eng::Engine&)> restart;
};

TEST_F(HoldersTest, ThirteenFailuresInARowStopTheRetriesUntilARestart) {
    eng::GameObject* premio = make("Premio");
    premio->setActive(false);
    frame();
    std::vector<Restart> cases = {
        {"interstitial by MostrarAnuncio", [] { return game().adsInterstitial.requests; },
         [] { return game().adsInterstitial.solicitud; }, [] { game().adsInterstitial.Inicializar(); },
         [](eng::Engine&) { game().adsInterstitial.MostrarAnuncio(); }},
        {"rewarded by a video request", [] { return game().adsAndroidBonifi.requests; },
         [] { return game().adsAndroidBonifi.solicitud; }, [] { game().adsAndroidBonifi.Inicializar(); },
         [premio](eng::Engine&) { EXPECT_FALSE(game().adsAndroidBonifi.MostrarAnuncio(premio)); }},
        {"rewarded by the periodic check", [] { return game().adsAndroidBonifi.requests; },
         [] { return game().adsAndroidBonifi.solicitud; }, [] { game().adsAndroidBonifi.Inicializar(); },
         [](eng::Engine& e) {
             // The probe is switched off before LoadData is added, and ReiniciarBono is called by
             // hand instead of waiting for its timer.
             eng::GameObject* o = e.scene().create("LoadDataProbe");
             o->setActive(false);
             auto* ld = o->add<cumulo::LoadData>();
             ld->ReiniciarBono();  // what the timer runs
             o->destroy();
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both holders and the network go back to their starting state, so the absolute counts
        // below hold for each case. The mode is set after the network's reset and before
        // c.start(), so the very first load already finds nothing.
        game().adsInterstitial.Reset();
        game().adsAndroidBonifi.Reset();
        ads().reset();
        ads().setMode(plat::SimulatedAds::Mode::Empty);
        c.start();
        // An empty load fails after half a second and the next one follows at once, so 13 attempts
        // take about 6.5 s and fit in this wait.
        pump(10);
        EXPECT_EQ(c.requests(), 13) << "the first load and 12 retries";
        EXPECT_EQ(c.solicitud(), 13);
        // Long enough for some 60 more loads if the holder were still retrying.
        pump(30);
        EXPECT_EQ(c.requests(), 13) << "resting: no attempt of its own";

        ads().setMode(plat::SimulatedAds::Mode::Fill);
        c.restart(engine);
        // Checked before time moves on: the restart asks for the advert within the call itself.
        EXPECT_EQ(c.requests(), 14);
        pump(0.5);
        EXPECT_EQ(c.solicitud(), 0) << "a success clears the failure count";
    }
}

TEST_F(HoldersTest, ThePeriodicCheckAloneMakesOneAttemptAfterTheHolderGaveUp) {
    // The check does not clear the failure count, so each check is one try.
    ads().setMode(plat::SimulatedAds::Mode::Empty);
    game().adsAndroidBonifi.Inicializar();
    pump(10);
    ASSERT_EQ(game().adsAndroidBonifi.requests, 13);
    // Starts from a count of 13. The load fails, the count becomes 14, still past the limit, and
    // no retry follows in the next 10 s.
    game().adsAndroidBonifi.Inicializar();
    pump(10);
    EXPECT_EQ(game().adsAndroidBonifi.requests, 14);
    EXPECT_EQ(game().adsAndroidBonifi.solicitud, 14);
}

TEST_F(HoldersTest, AVideoRequestWithNothingLoadedStartsALoadAndChangesNothingElse) {
    eng::GameObject* viejo = make("PremioViejo");
    eng::GameObject* nuevo = make("PremioNuevo");
    viejo->setActive(false);
    nuevo->setActive(false);
    frame();
    // Leaves viejo as the current prize and a load under way, so the second call has something to
    // replace.
    game().adsAndroidBonifi.MostrarAnuncio(viejo);  // nothing loaded yet
    game().partidaActual.enVideo = true;            // e.g. the heart shop held it
    cumulo::Datos before = *game().saveLoad.datos;
    // Kept as a base because the call for viejo has already made a request of its own.
    int requests = game().adsAndroidBonifi.requests;

    EXPECT_FALSE(game().adsAndroidBonifi.MostrarAnuncio(nuevo));
    EXPECT_EQ(game().adsAndroidBonifi.requests, requests + 1);
    // A request that cannot show a video also releases enVideo, even when something else had set
    // it. Left set, the flag would claim a video that is not playing.
    EXPECT_FALSE(game().partidaActual.enVideo);
    EXPECT_EQ(game().adsAndroidBonifi.premioActual(), nuevo);
    EXPECT_EQ(game().adsAndroidBonifi.shown, 0);
    EXPECT_FALSE(ads().showing().active);
    // The whole record is compared, so a change to a counter this test does not name is caught
    // too.
    EXPECT_EQ(*game().saveLoad.datos, before);
    EXPECT_FALSE(hasFile(SaveLoad::FileDatos));
    EXPECT_FALSE(nuevo->activeSelf());
}

TEST_F(HoldersTest, AWatchedVideoGrantsAndReloadsTwice) {
    eng::GameObject* premio = make("Premio");
    premio->setActive(false);
    frame();
    game().adsAndroidBonifi.Inicializar();
    pump(0.5);
    ASSERT_TRUE(game().adsAndroidBonifi.isLoad());
    // Set by hand to a value other than 0, so the 0 read further down proves that the opening
    // cleared it.
    game().adsAndroidBonifi.solicitud = 3;

    EXPECT_TRUE(game().adsAndroidBonifi.MostrarAnuncio(premio));
    EXPECT_TRUE(game().partidaActual.enVideo);
    EXPECT_FALSE(game().adsAndroidBonifi.isLoad()) << "a shown advert is used up";
    // No time passes here; this only lets the waiting opening event through.
    pump(0);
    EXPECT_TRUE(ads().showing().active);
    EXPECT_EQ(game().adsAndroidBonifi.solicitud, 0) << "opening";
    // The reward comes at 5 s of showing: 4.8 s is still too early, and the 0.2 s below completes
    // it.
    pump(4.8);
    EXPECT_FALSE(premio->activeSelf());
    EXPECT_TRUE(game().partidaActual.enVideo);
    pump(0.2);
    EXPECT_TRUE(premio->activeSelf()) << "watched to the end";
    EXPECT_FALSE(game().partidaActual.enVideo);
    EXPECT_EQ(game().adsAndroidBonifi.requests, 2) << "first reload, after the reward";
    // Kept only to compare addresses. Closing replaces this advert, so the pointer must not be
    // read through afterwards.
    const eng::Advert* first = game().adsAndroidBonifi.current();

    ads().closeShowing();
    pump(0);
    EXPECT_FALSE(ads().showing().active);
    // One request from Inicializar, one after the reward and one after closing make three.
    EXPECT_EQ(game().adsAndroidBonifi.requests, 3) << "second reload, after closing";
    EXPECT_NE(game().adsAndroidBonifi.current(), first);
    pump(0.5);
    EXPECT_TRUE(game().adsAndroidBonifi.isLoad());
}

TEST_F(HoldersTest, AVideoClosedEarlyEarnsNothing) {
    eng::GameObject* premio = make("Premio");
    premio->setActive(false);
    frame();
    game().adsAndroidBonifi.Inicializar();
    pump(0.5);
    game().adsAndroidBonifi.MostrarAnuncio(premio);
    pump(3);
    // Closed at 3 s, before the reward is due at 5 s.
    ads().closeShowing();
    // Runs on to 9 s, past the moment a reward would have come, and also leaves time for the
    // reload.
    pump(6);
    EXPECT_FALSE(premio->activeSelf());
    EXPECT_FALSE(game().partidaActual.enVideo);
    EXPECT_TRUE(game().adsAndroidBonifi.isLoad()) << "reloaded after closing";
}

// The holder grants by switching the prize object on. If the object is already on there is no new
// activation, so PremioEnable does not react a second time.
TEST_F(HoldersTest, ARewardObjectAlreadyActiveDoesNotGrantAgain) {
    eng::GameObject* premio = make("Premio");
    premio->addWith<cumulo::PremioEnable>([](cumulo::PremioEnable& p) {
        p.corazon = true;
        p.cantidad = 2;
    });
    frame();  // active from the start: granted once on creation
    // The starting 5 hearts plus cantidad 2.
    ASSERT_EQ(game().saveLoad.datos->corazon, 7);
    game().adsAndroidBonifi.Inicializar();
    pump(0.5);
    game().adsAndroidBonifi.MostrarAnuncio(premio);
    pump(5);
    ads().closeShowing();
    pump(0);
    EXPECT_EQ(game().saveLoad.datos->corazon, 7);
}

TEST_F(HoldersTest, FailModeReportsAFailedShowAndClearsTheVideoFlag) {
    eng::GameObject* premio = make("Premio");
    premio->setActive(false);
    frame();
    ads().setMode(plat::SimulatedAds::Mode::Fail);
    game().adsAndroidBonifi.Inicializar();
    pump(0.5);
    ASSERT_TRUE(game().adsAndroidBonifi.isLoad()) << "loads still succeed";
    // Still true: the failure arrives later as an event, so the return value only says that a show
    // was started. enVideo stays set until that event is delivered by pump(0).
    EXPECT_TRUE(game().adsAndroidBonifi.MostrarAnuncio(premio));
    EXPECT_TRUE(game().partidaActual.enVideo);
    pump(0);
    EXPECT_FALSE(ads().showing().active);
    EXPECT_FALSE(game().partidaActual.enVideo);
    // The failed show counts as one failure, and the reload it starts is the second request.
    EXPECT_EQ(game().adsAndroidBonifi.solicitud, 1);
    EXPECT_EQ(game().adsAndroidBonifi.requests, 2) << "a new load after the failed show";
    // Passes the 5 s a reward would need, so a grant after the failed show would be seen.
    pump(10);
    EXPECT_FALSE(premio->activeSelf());

    // The interstitial has no failed-to-show handler: it loads again on the
    // next check that finds nothing loaded.
    game().adsInterstitial.Inicializar();
    pump(0.5);
    game().adsInterstitial.MostrarAnuncio();
    pump(3);
    EXPECT_FALSE(ads().showing().active);
    // Untouched, because it is the opening event that rewrites this count and the advert never
    // opened.
    EXPECT_EQ(game().saveLoad.evaluador->accionesForAds, 0);
    EXPECT_FALSE(game().adsInterstitial.isLoad());
    game().adsInterstitial.MostrarAnuncio();
    // The first request came from Inicializar and the second from the check just made; the 3 s in
    // between added none.
    EXPECT_EQ(game().adsInterstitial.requests, 2);
}

TEST_F(HoldersTest, AnInterstitialOpeningSavesTheAdvertCountAndClosingReloads) {
    game().adsInterstitial.Inicializar();
    pump(0.5);
    // An opening sets this count to 10 whatever it held: from 30 here, and from 24 in the tap
    // table of the action counter's test.
    game().saveLoad.evaluador->accionesForAds = 30;
    game().adsInterstitial.solicitud = 5;
    game().adsInterstitial.MostrarAnuncio();
    EXPECT_EQ(game().adsInterstitial.shown, 1);
    pump(0);
    EXPECT_EQ(game().adsInterstitial.solicitud, 0);
    EXPECT_EQ(game().saveLoad.evaluador->accionesForAds, 10);
    ASSERT_TRUE(hasFile(SaveLoad::FileEvaluador));
    // Spoils the value in memory, so reading 10 after the load can only come from the file.
    game().saveLoad.evaluador->accionesForAds = 99;
    game().saveLoad.LoadDataEvaluador();
    EXPECT_EQ(game().saveLoad.evaluador->accionesForAds, 10) << "saved at the opening";

    // An interstitial can be closed only after two seconds.
    pump(1.5);
    // Asked for at 1.5 s, so it is ignored and the advert stays up. The wait of 0.5 s below
    // reaches the two seconds.
    ads().closeShowing();
    pump(0);
    EXPECT_TRUE(ads().showing().active);
    EXPECT_FALSE(ads().showing().closable);
    pump(0.5);
    EXPECT_TRUE(ads().showing().closable);
    ads().closeShowing();
    pump(0);
    EXPECT_FALSE(ads().showing().active);
    // Closing makes the one reload; an interstitial has no reward event to cause another.
    EXPECT_EQ(game().adsInterstitial.requests, 2);
    pump(0.5);
    EXPECT_TRUE(game().adsInterstitial.isLoad());
}

TEST_F(HoldersTest, AReplacedAdvertRaisesNothing) {
    // A holder that starts again while a load is under way must not end up
    // with two chains of retries.
    ads().setMode(plat::SimulatedAds::Mode::Empty);
    game().adsInterstitial.Inicializar();
    pump(0.2);
    // Replaces a load that had run for 0.2 s. Its result would have been due 0.3 s into the next
    // wait, and it is not counted.
    game().adsInterstitial.Inicializar();
    pump(0.5);
    EXPECT_EQ(game().adsInterstitial.solicitud, 1);
    // Two calls to Inicializar and the one retry after the second load failed.
    EXPECT_EQ(game().adsInterstitial.requests, 3);
}

TEST_F(HoldersTest, WithoutARegisteredServiceNothingFills) {
    // adService() still returns an object after this, one whose loads fail, so the holder goes
    // through its usual retries and rests after 13.
    eng::setAdService(nullptr);
    game().adsAndroidBonifi.Inicializar();
    // Twenty updates leave room for the 13 attempts, which need less time here than on the
    // simulated network.
    for (int i = 0; i < 20; ++i) eng::adService().update(0.1);
    EXPECT_FALSE(game().adsAndroidBonifi.isLoad());
    EXPECT_EQ(game().adsAndroidBonifi.requests, 13);
    EXPECT_EQ(game().adsAndroidBonifi.solicitud, 13);
}

}  // namespace
}  // namespace rewards_test
