// The game's scene with the advert overlay, rewards and rating prompt wired
// into the other builders' controls, driven through the console as a player
// would: taps on controls, real time passing.
#include <sstream>

#include "app/console.h"
#include "app/session.h"
#include "app/state.h"
#include "content/scene.h"
#include "engine/components.h"
#include "game/game_state.h"
#include "game/menus/activar_desativar.h"
#include "game/menus/paneles.h"
#include "game/powers/revivir_con_bono.h"
#include "game/rewards/evaluar.h"
#include "game/rewards/premios.h"
#include "game/rewards/video_bono.h"
#include "rewards/rewards_fixture.h"

namespace rewards_test {
namespace {

using cumulo::game;

// The reference member engine is bound from session, so session has to stay declared above it.
// Console text goes to out, and console stays null until SetUp has opened it, which means run
// works only after that.
class SceneTest : public RewardsTest {
protected:
    // The base SetUp goes first because the data directory is read from the save object of the
    // current game. The clock is a lambda over this, so it reads nowUnix afresh on each call and a
    // test that changes the field moves the session's time too.
    void SetUp() override {
        RewardsTest::SetUp();
        app::SessionSetup setup;
        setup.assets = CUMULO_TEST_ASSETS;
        setup.dataDir = cumulo::game().saveLoad.dataDir();
        setup.clock = [this] { return nowUnix; };
        session.start(setup);
        console = &session.openConsole(platform, out);
    }
    eng::GameObject* named(const std::string& n) { return engine.scene().findAnyByName(n); }
    void run(const std::string& line) { console->runLine(line); }

    // The game as a host runs it, on the fixture's platform (this engine, not the fixture's).
    app::Session session{platform};
    eng::Engine& engine = session.engine();
    std::ostringstream out;
    app::Console* console = nullptr;
};

TEST_F(SceneTest, TheOverlayIsTheLastThingOnTheCanvasAndStartsHidden) {
    eng::GameObject* canvas = named("Canvas");
    ASSERT_NE(canvas, nullptr);
    // This checks the position in the child list, so a builder that appends to the canvas after
    // the overlay was added makes it fail.
    EXPECT_EQ(canvas->children().back()->name, "PanelAnuncio");
    run("frames 2");
    EXPECT_FALSE(named("PanelAnuncio")->activeSelf());
    EXPECT_FALSE(named("PanelEvaluar")->activeSelf());
}

TEST_F(SceneTest, RatingPromptCountersAndLinksAreWired) {
    eng::GameObject* prompt = named("PanelEvaluar");
    ASSERT_NE(prompt, nullptr);
    auto* evaluar = named("BotonEvaluar")->get<cumulo::Evaluar>();
    ASSERT_NE(evaluar, nullptr);
    EXPECT_EQ(evaluar->panelEvaluar, prompt);
    EXPECT_EQ(evaluar->urlTienda, CUMULO_STORE_URL);
    auto* later = named("BotonMasTarde")->get<cumulo::ActivarDesativar>();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->desativar, prompt);
    // Each of the four controls needs a counter of its own linked to the same prompt. A control
    // that was not built is recorded and the loop goes on to the next, while a control without its
    // counter ends the test, as the line after would go through a null pointer.
    for (const char* n : {"BotonTienda", "BotonPersonajes", "BotonConfiguracion", "BotonInicio"}) {
        SCOPED_TRACE(n);
        eng::GameObject* o = named(n);
        if (!o) {
            ADD_FAILURE() << "not built";
            continue;
        }
        auto* counter = o->get<cumulo::EvaluarSiAplica>();
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->panelEvaluar, prompt);
    }
    auto* web1 = named("BotonWebPremio1");
    auto* web2 = named("BotonWebPremio2");
    ASSERT_TRUE(web1 && web2);
    // Each web reward button carries two components that are set separately and have to agree: the
    // faceboockFecha flag goes with validar 1, and the youtubeFecha flag with validar 2.
    EXPECT_TRUE(web1->get<cumulo::PremioPorURL>()->faceboockFecha);
    EXPECT_EQ(web1->get<cumulo::OcultarByFechas>()->validar, 1);
    EXPECT_TRUE(web2->get<cumulo::PremioPorURL>()->youtubeFecha);
    EXPECT_EQ(web2->get<cumulo::OcultarByFechas>()->validar, 2);
    ASSERT_NE(named("BotonContacto"), nullptr);
    EXPECT_NE(named("BotonContacto")->get<cumulo::AbrirWeb>(), nullptr);
    if (auto* atras = named("PanelInicio")->get<cumulo::Atras>()) {
        EXPECT_EQ(atras->panel2, prompt) << "the back key closes the prompt";
    }
}

TEST_F(SceneTest, TheRevivalVideoAsksTheAdvertHolderInsteadOfRevivingAtOnce) {
    eng::GameObject* boton = named("BotonVideoRevivir");
    if (!boton) GTEST_SKIP() << "the death menu is not built";
    run("frames 2");  // the stand-in goes at the end of the first frame
    auto* solicitar = boton->get<cumulo::AdsAndroidSolicitarBono>();
    ASSERT_NE(solicitar, nullptr);
    ASSERT_TRUE(solicitar->premio);
    EXPECT_NE(solicitar->premio->get<cumulo::RevivirConBono>(), nullptr);
    EXPECT_FALSE(solicitar->premio->activeSelf());
    // A tap reaches every behaviour on the button, so one ActivarDesativar still pointing at the
    // reward object would show it without the advert.
    for (auto* a : boton->getAll<cumulo::ActivarDesativar>()) EXPECT_NE(a->activar, solicitar->premio);
    eng::GameObject* holder = named("DisponibleVideoRevivir");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->get<cumulo::DisponibleVideo>()->ads, boton);
}

TEST_F(SceneTest, TheShopVideoGrantsHeartsOnceADayThroughTheOverlay) {
    // The advert needs real time to load before it can be shown, and the next line stops the test
    // here if it has not.
    run("wait 1");
    run("expect ads.rewarded.loaded == true");
    if (named("PanelIntro") && named("PanelIntro")->activeSelf()) run("tap BotonConfirmarIntro");
    run("tap BotonTienda");
    run("expect active has BotonVideoCorazones");
    run("tap BotonVideoCorazones");
    run("expect active has PanelAnuncio");
    // Paused games still play adverts: the network runs on real time.
    engine.time().timeScale = 0;
    run("wait 2");
    run("expect active has BotonCerrarAnuncio");
    eng::GameObject* barra = named("BarraAnuncio");
    ASSERT_NE(barra, nullptr);
    // The bar grows with the time watched: 2 of 5 seconds of a 520 wide bar is 208. At 104 units a
    // second, the margin of 8 allows for about 0.08 seconds of frame timing.
    EXPECT_NEAR(barra->get<eng::Sprite>()->size.x, 520 * 2.0 / 5.0, 8);
    // Together with the 2 seconds before, this makes 5.2, just past the 5 second advert. The
    // hearts are expected at this point, before the overlay is closed.
    run("wait 3.2");
    run("expect datos.corazon == 7");
    engine.time().timeScale = 1;
    run("tap BotonCerrarAnuncio");
    run("expect active lacks PanelAnuncio");
    run("tap PanelPremioVideoContinuar");
    run("wait 1");
    // The next advert is ready again, so the missing button on the following line comes from the
    // daily limit and not from a lack of adverts.
    run("expect ads.rewarded.loaded == true");
    run("expect active lacks BotonVideoCorazones");
    EXPECT_EQ(game().saveLoad.fechasActividad->corazonByVideo.localDay(), now().localDay());
}

TEST_F(SceneTest, AnInterstitialBlocksTheMenuUntilItMayBeClosed) {
    run("wait 1");
    if (named("PanelIntro") && named("PanelIntro")->activeSelf()) run("tap BotonConfirmarIntro");
    game().saveLoad.evaluador->evaluo = true;
    // With the count at 23, the single tap on the shop control is enough to bring up the
    // interstitial. Once it has been closed the count reads 10, not zero.
    game().saveLoad.evaluador->accionesForAds = 23;
    run("tap BotonTienda");
    run("expect ads.onScreen.kind == \"interstitial\"");
    run("expect active lacks BotonCerrarAnuncio");
    // The console refuses a tap on a control that something else covers by throwing. The same
    // command at the end of the test goes through, which shows that the advert was the only thing
    // in the way.
    EXPECT_THROW(run("tap BotonCerrarTienda"), app::ScriptError) << "covered by the advert";
    run("wait 2");
    run("tap BotonCerrarAnuncio");
    run("expect ads.onScreen.active == false");
    run("expect evaluador.accionesForAds == 10");
    run("tap BotonCerrarTienda");
}

}  // namespace
}  // namespace rewards_test
