// The run as the game's own scene builds it: names the behaviours look up,
// the wiring between the screens, and one run from the play tap to home.
#include "app/session.h"
#include "game/game_state.h"
#include "game/menus/activar_desativar.h"
#include "game/powers/revivir.h"
#include "game/powers/revivir_con_bono.h"
#include "game/rewards/desativar_video_enable.h"
#include "game/run/cam_personajes.h"
#include "game/run/contador.h"
#include "game/run/control.h"
#include "game/run/menu_perder.h"
#include "game/run/perder.h"
#include "game/run/play_inicio.h"
#include "game/run/resolucion.h"
#include "run/run_fixture.h"

namespace {

using cumulo::game;

// These tests start the session on the fixture's own engine, so the fixture's helpers for
// stepping, tapping and placing hazards act on the real scene.
class RunSceneTest : public cumulo_test::RunTest {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so each test may rely on the main
    // menu being uncovered and ready for a tap.
    void SetUp() override {
        RunTest::SetUp();
        app::SessionSetup setup;
        setup.assets = CUMULO_TEST_ASSETS;
        setup.dataDir = data.path();
        app::startSession(engine, setup);
        step();
        // A first launch: the instructions cover the main menu until confirmed.
        ASSERT_TRUE(named("PanelIntro")->activeInHierarchy());
        tap("BotonConfirmarIntro");
        ASSERT_FALSE(named("PanelIntro")->activeInHierarchy());
    }
    // Hidden objects are found as well, which the tests need for panels that start inactive.
    // ASSERT cannot be used in a function that returns a value, so a missing name is recorded as a
    // failure and the caller receives null.
    eng::GameObject* named(const std::string& n) {
        eng::GameObject* o = scene().findAnyByName(n);
        EXPECT_NE(o, nullptr) << n;
        return o;
    }
    // The hazard is put exactly on the character, under the root of the running world, so one
    // frame is enough for the hit. It needs a run in progress with the character active. An ASSERT
    // in here leaves only this helper, not the test that called it.
    void hitPlayer() {
        eng::GameObject* p = scene().find("PlayerJugador1");
        ASSERT_NE(p, nullptr);
        hazard(p->position(), "Malo", scene().findWithTag("GameJugando"));
        step();
        ASSERT_FALSE(p->activeSelf());
    }
};

TEST_F(RunSceneTest, EveryLookedUpNameIsThere) {
    for (const char* n : {"MenuPerdio", "ImagePause", "PanelPoderJugando", "PanelGameOver", "NuevoRecord",
                          "PanelComprarCorazones", "BotonCerrarCorazones", "BotonRevivir", "BotonVideoRevivir",
                          "BotonInicio", "BotonJugar", "FollowCam"})
        named(n);
    // The scene is asked directly because absence is the expected result here, and named would
    // record a failure for it.
    EXPECT_EQ(scene().findAnyByName("PlayerJugador1"), nullptr) << "the character lives in the world template";
    EXPECT_NE(named("FollowCam")->get<cumulo::Resolucion>(), nullptr);
    EXPECT_NE(named("MenuPerdio")->get<cumulo::MenuPerder>(), nullptr);
    EXPECT_NE(named("BotonRevivir")->get<cumulo::Revivir>(), nullptr);
    EXPECT_NE(named("PanelComprarCorazones")->get<cumulo::DesativarVideoEnable>(), nullptr);
    EXPECT_NE(named("PremioRevivir")->get<cumulo::RevivirConBono>(), nullptr);
    auto* play = named("BotonJugar")->get<cumulo::PlayInicio>();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->Game);
    auto* home = named("BotonInicio")->get<cumulo::ActivarDesativar>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->activar.get(), named("PanelInicio"));
    EXPECT_EQ(home->desativar.get(), named("PanelGameOver"));
    EXPECT_EQ(play->fondoEfect.get(), named("FondoEfecto"));
    // Both ways back clear the hazards around the character.
    EXPECT_TRUE(named("BotonRevivir")->get<cumulo::Revivir>()->detructorBad);
    EXPECT_TRUE(named("PremioRevivir")->get<cumulo::RevivirConBono>()->detructorBad);
    // Hidden until needed.
    for (const char* n : {"MenuPerdio", "PanelGameOver", "PanelComprarCorazones", "NuevoRecord"})
        EXPECT_FALSE(named(n)->activeInHierarchy()) << n;
    EXPECT_FALSE(named("ImagePause")->activeInHierarchy()) << "the in-run interface waits for a run";
}

TEST_F(RunSceneTest, TheWorldTemplateHoldsTheCharacter) {
    auto* play = named("BotonJugar")->get<cumulo::PlayInicio>();
    // The template's objects can be inspected without starting a run, so what is checked here is
    // what each new world is made from.
    eng::GameObject* root = play->Game->root();
    EXPECT_EQ(root->tag, "GameJugando");
    eng::GameObject* p = root->findDescendant("PlayerJugador1");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tag, "Player");
    EXPECT_NE(p->get<eng::Collider>(), nullptr);
    EXPECT_NE(p->get<cumulo::Perder>(), nullptr);
    EXPECT_NE(p->get<cumulo::CamPersonajes>(), nullptr);
    auto* c = p->get<cumulo::Control>();
    ASSERT_NE(c, nullptr);
    // The jet links have to lead to the character's own children inside the template, not to
    // objects of the same name elsewhere.
    EXPECT_EQ(c->jet.get(), p->child("jet"));
    EXPECT_EQ(c->jetFlip.get(), p->child("jetFlip"));
    ASSERT_NE(c->audio.get(), nullptr);
    EXPECT_EQ(c->audio->clip, "sfx_step");
    eng::GameObject* contador = root->findDescendant("Contador");
    ASSERT_NE(contador, nullptr);
    EXPECT_EQ(contador->get<cumulo::Contador>()->ubicacion.get(), p);
    EXPECT_NE(root->findDescendant("ControlAtras"), nullptr);
}

// The play tap restarts the menu's background effect.
TEST_F(RunSceneTest, ThePlayTapReplaysTheBackgroundEffect) {
    eng::GameObject* fx = named("FondoEfecto");
    ASSERT_FALSE(fx->children().empty());
    auto* anim = fx->children().front()->get<eng::Animator>();
    ASSERT_NE(anim, nullptr);
    // The effect has already fired when the scene started, so the tap is judged by the count going
    // up by exactly one.
    std::size_t before = anim->triggersFired().size();
    EXPECT_GE(before, 1u) << "it plays when the scene starts";
    tap(named("BotonJugar"));
    EXPECT_EQ(anim->triggersFired().size(), before + 1);
    EXPECT_TRUE(fx->activeSelf());
}

// From the play tap through a death, a video revival, a second death and the
// game over back to the main menu.
TEST_F(RunSceneTest, OneRunFromPlayToHome) {
    eng::GameObject* menu = named("PanelInicio");
    // The menu's place is noted before the play tap so that the end of the run can show it came
    // back to the same height.
    eng::Vec3 menuAt = menu->localPosition();
    // Known starting values make the end of the run predictable: 200 coins plus the 7 collected
    // give 207, and a record of 1 is low enough for this short run to beat.
    game().saveLoad.datos->coin = 200;
    game().saveLoad.datos->record = 1;
    tap(named("BotonJugar"));
    // The play tap does not switch screens at once. After 1.6 seconds the menu must be gone and
    // the character must exist in the new world.
    seconds(1.6);
    eng::GameObject* player = scene().find("PlayerJugador1");
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(named("ImagePause")->activeInHierarchy());
    auto* cam = named("FollowCam")->get<eng::FollowCamera>();
    EXPECT_EQ(cam->target.get(), player);

    game().partidaActual.coins = 7;
    hitPlayer();
    seconds(2);
    ASSERT_TRUE(named("MenuPerdio")->activeSelf());
    // A watched video shows the reward object.
    named("PremioRevivir")->setActive(true);
    EXPECT_FALSE(named("MenuPerdio")->activeSelf());
    EXPECT_EQ(countNamed("DestructorBad"), 1);
    seconds(0.3);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->corazon, 5) << "the video costs no heart";

    // This time nobody answers the death menu. The 2 seconds bring it up and 5 more let it run out
    // into the game over screen, where the coins and the record are settled.
    hitPlayer();
    seconds(2);
    seconds(5);
    EXPECT_TRUE(named("PanelGameOver")->activeSelf());
    EXPECT_TRUE(named("NuevoRecord")->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->coin, 207);
    EXPECT_FALSE(game().partidaActual.jugando);
    // One more frame is run before the world is expected to be gone from the scene.
    step();
    EXPECT_EQ(scene().findWithTag("GameJugando"), nullptr);
    EXPECT_FALSE(named("ImagePause")->activeInHierarchy()) << "the interface went with the world";
    // The label shows the 7 coins of this run, not the new total of 207.
    EXPECT_EQ(named("TextoMonedasFinal")->get<eng::TextLabel>()->text, "7");

    tap(named("BotonInicio"));
    step();
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(named("PanelGameOver")->activeSelf());
    EXPECT_FLOAT_EQ(menu->localPosition().y, menuAt.y) << "the menu is back in place";
    // And the next run starts.
    tap(named("BotonJugar"));
    seconds(1.6);
    EXPECT_NE(scene().find("PlayerJugador1"), nullptr);
    EXPECT_TRUE(named("ImagePause")->activeInHierarchy());
}

}  // namespace
