// The play control, the cameras and the key-driven mover.
#include "game/game_state.h"
#include "game/run/cam_personajes.h"
#include "game/run/move_cam.h"
#include "game/run/play_inicio.h"
#include "game/run/resolucion.h"
#include "run_fixture.h"

namespace {

using cumulo::game;

// Builds a menu panel with an animator, a background effect that counts its activations, and the
// play button wired to both. The world exists only as a template here, so nothing carries the
// "GameJugando" tag in the scene until PlayInicio makes a copy.
class PlayInicioTest : public cumulo_test::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        // The tag goes on the template's root so that each copy made from it can be found and
        // counted by tag.
        world = std::make_shared<eng::Template>("GameJugando");
        world->root()->tag = "GameJugando";
        world->create("PlayerJugador1");
        menu = make("PanelInicio");
        animator = menu->add<eng::Animator>();
        efecto = make("FondoEfecto");
        efecto->addWith<cumulo_test::Activations>([&](cumulo_test::Activations& a) { a.count = &efectos; });
        boton = button("BotonJugar", menu);
        play = boton->addWith<cumulo::PlayInicio>([&](cumulo::PlayInicio& p) {
            p.fondoEfect = efecto;
            p.PanelMenu = menu;
            p.Game = world;
        });
        // One frame runs before any test taps, so the components have started by then.
        step();
    }
    int worlds() { return static_cast<int>(scene().findAllWithTag("GameJugando").size()); }

    eng::TemplatePtr world;
    eng::GameObject* menu;
    eng::Animator* animator;
    eng::GameObject* efecto;
    eng::GameObject* boton;
    cumulo::PlayInicio* play;
    int efectos = 0;
};

TEST_F(PlayInicioTest, ATapResetsTheRunAndStartsTheWorldAfterTheLeadIn) {
    game().partidaActual.coins = 40;
    game().partidaActual.recorridoActual = 300;
    game().partidaActual.conVida = false;
    // Set-up may already have activated the effect, so the test compares against this count rather
    // than against zero.
    int before = efectos;
    tap(boton);
    EXPECT_TRUE(game().partidaActual.jugando);
    EXPECT_EQ(game().partidaActual.coins, 0);
    EXPECT_TRUE(game().partidaActual.conVida);
    ASSERT_EQ(animator->triggersFired().size(), 1u);
    EXPECT_EQ(animator->triggersFired()[0], "Jugar");
    EXPECT_EQ(efectos, before + 1) << "the background effect restarts";

    // 1.49 s and then 0.02 s more bracket the 1.5 s lead-in by one frame on each side: nothing has
    // appeared at 149 frames, and by 151 the world is there and the menu is hidden.
    seconds(1.49);
    EXPECT_EQ(worlds(), 0);
    EXPECT_TRUE(menu->activeSelf());
    seconds(0.02);
    EXPECT_EQ(worlds(), 1);
    EXPECT_FALSE(menu->activeSelf());
    eng::GameObject* root = scene().findWithTag("GameJugando");
    ASSERT_NE(root, nullptr);
    // The world must be a top-level object: as a child of the menu it would be hidden along with
    // it.
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_FLOAT_EQ(root->position().y, 0);
    EXPECT_NE(scene().find("PlayerJugador1"), nullptr);
}

// Further taps in the lead-in and during the run change nothing: the menu's
// controls are locked for the lead-in, then hidden with the menu.
TEST_F(PlayInicioTest, ASecondTapWithinTheLeadInMakesNoSecondWorld) {
    tap(boton);
    seconds(1.0);
    game().partidaActual.coins = 5;  // picked up... as if; a second reset would clear it
    EXPECT_FALSE(boton->get<eng::Control>()->interactable) << "locked for the lead-in";
    tap(boton);
    EXPECT_EQ(game().partidaActual.coins, 5);
    EXPECT_EQ(animator->triggersFired().size(), 1u);
    // The total is now 4 s. A second lead-in begun by the tap at 1 s would have finished at 2.5 s,
    // so a duplicate world would show in this count.
    seconds(3.0);
    EXPECT_EQ(worlds(), 1);
    EXPECT_FALSE(boton->activeInHierarchy()) << "hidden with its menu";
    tap(boton);
    seconds(2.0);
    EXPECT_EQ(worlds(), 1);
}

// After a run has ended (jugando cleared) the control starts a fresh one.
TEST_F(PlayInicioTest, StartsAgainOnceTheRunIsOver) {
    tap(boton);
    seconds(1.6);
    // Ends the run by hand: the world goes, the flag is cleared and the menu comes back, since its
    // button can't be tapped while hidden. With the old world destroyed, the final count of one
    // can only be the new copy.
    scene().findWithTag("GameJugando")->destroy();
    game().partidaActual.jugando = false;
    menu->setActive(true);
    step();
    tap(boton);
    seconds(1.6);
    EXPECT_EQ(worlds(), 1);
}

// Leaves fondoEfect unset and gives the panel no Animator; both are optional, while the panel and
// the world template are still supplied.
TEST_F(PlayInicioTest, WithoutAnAnimatorOrEffectTheRunStillStarts) {
    eng::GameObject* plain = make("PanelSinAnimacion");
    eng::GameObject* solo = button("BotonSolo", plain);
    solo->addWith<cumulo::PlayInicio>([&](cumulo::PlayInicio& p) {
        p.PanelMenu = plain;
        p.Game = world;
    });
    step();
    tap(solo);
    EXPECT_TRUE(game().partidaActual.jugando);
    seconds(1.6);
    EXPECT_EQ(worlds(), 1);
    EXPECT_FALSE(plain->activeSelf());
}

class CamaraTest : public cumulo_test::RunTest {};

// The link is made in two stages: adding the component looks up the camera, and the first frame
// after that hands it the target.
TEST_F(CamaraTest, TheCharacterBecomesTheTargetWhenItStarts) {
    eng::GameObject* camObj = make("FollowCam");
    auto* cam = camObj->add<eng::FollowCamera>();
    step();
    eng::GameObject* player = make("PlayerJugador1");
    auto* cp = player->add<cumulo::CamPersonajes>();
    EXPECT_EQ(cp->cam.get(), cam) << "found when the object is created";
    EXPECT_FALSE(cam->target);
    step();
    EXPECT_EQ(cam->target.get(), player);
    // A second character makes itself the target when it starts.
    eng::GameObject* other = make("PlayerJugador2");
    // The first character has already started and doesn't claim the camera again, so the newcomer
    // keeps it.
    other->add<cumulo::CamPersonajes>();
    step();
    EXPECT_EQ(cam->target.get(), other);
}

TEST_F(CamaraTest, AnInactiveOrMissingCameraIsLeftAlone) {
    eng::GameObject* camObj = make("FollowCam");
    auto* cam = camObj->add<eng::FollowCamera>();
    // The camera is switched off before the character exists, so the lookup at creation finds none
    // and there is no target to set later.
    camObj->setActive(false);
    step();
    eng::GameObject* player = make("PlayerJugador1");
    auto* cp = player->add<cumulo::CamPersonajes>();
    step();
    EXPECT_FALSE(cp->cam);
    EXPECT_FALSE(cam->target);
}

class ResolucionTest : public cumulo_test::RunTest {};

TEST_F(ResolucionTest, WidensTheLensOnNarrowerScreensOnly) {
    // The lens is divided by the screen's aspect over the target's when that ratio is below one.
    // For 270x960 it is 0.28125 / 0.5625 = 0.5, giving 5.6 / 0.5 = 11.2; for 450x1000 it is 0.45 /
    // 0.5625 = 0.8, giving 7.0.
    struct Case {
        int w, h;
        float want;
    } cases[] = {
        {540, 960, 5.6f},   // exactly 9:16
        {270, 960, 11.2f},  // half as wide: twice the lens
        {960, 960, 5.6f},   // wider: unchanged
        {450, 1000, 5.6f / ((450.0f / 1000.0f) / (9.0f / 16.0f))},
        {0, 960, 5.6f},  // a degenerate screen keeps the lens
        {540, 0, 5.6f},
    };
    // Each case gets its own engine, with the screen size set before the first step, because the
    // lens is adjusted only once, at the start.
    for (const Case& c : cases) {
        eng::Engine e;
        plat::HeadlessPlatform p;
        e.setPlatform(&p);
        e.screenWidth = c.w;
        e.screenHeight = c.h;
        eng::GameObject* o = e.scene().create("FollowCam");
        auto* cam = o->add<eng::FollowCamera>();
        cam->orthoSize = 5.6f;
        o->addWith<cumulo::Resolucion>([](cumulo::Resolucion& r) { r.targetAspect = 9.0f / 16.0f; });
        e.step(kDt);
        EXPECT_FLOAT_EQ(cam->lensOrthoSize(), c.want) << c.w << "x" << c.h;
        // A correction repeated each frame would compound: the 270x960 case would go from 11.2 to
        // 22.4 here.
        e.step(kDt);
        EXPECT_FLOAT_EQ(cam->lensOrthoSize(), c.want) << "only before the first frame";
    }
}

TEST_F(ResolucionTest, WithoutACameraNothingHappens) {
    engine.screenWidth = 100;
    make("FollowCam")->add<cumulo::Resolucion>();
    EXPECT_NO_FATAL_FAILURE(step(2));
}

class MoveCamTest : public cumulo_test::RunTest {};

TEST_F(MoveCamTest, ArrowKeysMoveItTheOtherWay) {
    eng::GameObject* o = make("Camara");
    auto* mc = o->add<cumulo::MoveCam>();
    EXPECT_FLOAT_EQ(mc->speed(), 2.0f);
    step();
    // At speed 2, 50 frames of 1/100 s move the object by 1 unit: down for NavUp, up for NavDown,
    // and not at all when both are held and cancel out.
    struct Case {
        std::vector<eng::Action> held;
        float dy;  // per second
    } cases[] = {{{}, 0},
                 {{eng::Action::NavUp}, -2},
                 {{eng::Action::NavDown}, 2},
                 {{eng::Action::NavUp, eng::Action::NavDown}, 0}};
    for (const Case& c : cases) {
        input.holding(c.held);
        // The object isn't put back between cases, so each one measures from where the last left
        // it.
        float y0 = o->position().y;
        step(50);
        EXPECT_NEAR(o->position().y - y0, c.dy * 0.5f, 1e-4f) << c.held.size() << " keys";
    }
    // Scaled time: paused, it stays.
    engine.time().timeScale = 0;
    // NavUp is held for the same 50 frames that moved it by -1 above, so staying put shows that
    // the movement follows scaled time.
    input.holding({eng::Action::NavUp});
    float y0 = o->position().y;
    step(50);
    EXPECT_FLOAT_EQ(o->position().y, y0);
}

}  // namespace
