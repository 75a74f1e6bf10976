// The pause, the real-time resume countdown and the back key during a run.
#include "engine/panels.h"
#include "game/game_state.h"
#include "game/menus/pausa.h"
#include "menus_fixture.h"

namespace {

using cumulo::game;

class PauseTest : public cumulo_test::MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        game().partidaActual.jugando = true;
        game().partidaActual.conVida = true;
        canvas = make("Canvas");
        panelPause = make("PanelMenuP", canvas);
        botonPausa = button("ImagePause", canvas);
        contador = make("ImageContador", canvas);
        confirmar = make("PanelConfirmarSalir", canvas);
        label = contador->add<eng::TextLabel>();
        contador->addWith<cumulo::ContarPausa>([&](cumulo::ContarPausa& c) { c.txt = label; });
        reanudar = button("BotonReanudar", panelPause);
        pausar = botonPausa->addWith<cumulo::PausePlay>([&](cumulo::PausePlay& p) { wire(p, true); });
        reanudar->addWith<cumulo::PausePlay>([&](cumulo::PausePlay& p) { wire(p, false); });
        world = make("GameJugando");
        atras = world->add<cumulo::ControlAtras>();
        world->add<eng::Panel>();
        panelPause->setActive(false);
        contador->setActive(false);
        confirmar->setActive(false);
        step();  // scene begins, ControlAtras looks its objects up
    }
    void wire(cumulo::PausePlay& p, bool pausa) {
        p.pausa = pausa;
        p.panelPause = panelPause;
        p.PanelPlay = botonPausa;
        p.Contador = contador;
    }
    // Playing / Paused / Counting down, as the three objects and the time scale show.
    void expectState(bool panel, bool boton, bool cuenta, float scale) {
        EXPECT_EQ(panelPause->activeSelf(), panel);
        EXPECT_EQ(botonPausa->activeSelf(), boton);
        EXPECT_EQ(contador->activeSelf(), cuenta);
        EXPECT_EQ(timeScale(), scale);
    }

    eng::GameObject *canvas, *panelPause, *botonPausa, *contador, *confirmar, *reanudar, *world;
    eng::TextLabel* label;
    cumulo::PausePlay* pausar;
    cumulo::ControlAtras* atras;
};

TEST_F(PauseTest, ResumeCountsThreeDigitsInRealTimeThenUnfreezes) {
    tap(botonPausa);
    expectState(true, false, false, 0);
    step(30);  // a paused game stays paused
    expectState(true, false, false, 0);
    double t0 = engine.time().realtime;
    tap(reanudar);
    expectState(false, true, true, 0);
    EXPECT_EQ(label->text, "3");
    // Each digit holds for 0.7 real seconds while game time stands still.
    struct {
        double at;
        const char* text;
        float scale;
    } timeline[] = {{0.65, "3", 0}, {0.75, "2", 0}, {1.35, "2", 0},
                    {1.45, "1", 0}, {2.05, "1", 0}, {2.15, "", 1}};
    double game0 = engine.time().time;
    for (auto& p : timeline) {
        while (engine.time().realtime - t0 < p.at) step();
        EXPECT_EQ(label->text, p.text) << "at " << p.at;
        EXPECT_EQ(timeScale(), p.scale) << "at " << p.at;
        if (p.scale == 0) {
            EXPECT_EQ(engine.time().time, game0) << "game time stands still at " << p.at;
        }
    }
    EXPECT_FALSE(contador->activeSelf());
    expectState(false, true, false, 1);
}

TEST_F(PauseTest, PauseDuringCountdownStopsItAndTheNextResumeStartsAtThree) {
    tap(botonPausa);
    tap(reanudar);
    seconds(1.0);
    ASSERT_EQ(label->text, "2");
    tap(botonPausa);
    expectState(true, false, false, 0);
    seconds(3.0);  // the stopped countdown never unfreezes the game
    expectState(true, false, false, 0);
    tap(reanudar);
    EXPECT_EQ(label->text, "3");
    seconds(0.75);
    EXPECT_EQ(label->text, "2");
    seconds(1.4);
    expectState(false, true, false, 1);
}

// The back key during a run: the first case that applies, and only that one.
TEST_F(PauseTest, BackKeyCases) {
    struct Case {
        const char* name;
        bool confirmOpen, pauseOpen, counting, conVida;
        // expected afterwards
        bool confirm, panel, boton, cuenta;
        float scale;
    } cases[] = {
        {"confirmation open: closes only it", true, true, false, true, false, true, false, false, 0},
        {"paused: resumes", false, true, false, true, false, false, true, true, 0},
        {"alive, playing: pauses", false, false, false, true, false, true, false, false, 0},
        {"alive, counting down: pauses again", false, false, true, true, false, true, false, false, 0},
        {"dead, nothing open: nothing", false, false, false, false, false, false, true, false, 1},
        {"dead, paused: still resumes", false, true, false, false, false, false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.time().timeScale = 1;
        if (c.pauseOpen || c.confirmOpen) tap(botonPausa);
        if (c.counting) {
            tap(botonPausa);
            tap(reanudar);
        }
        confirmar->setActive(c.confirmOpen);
        game().partidaActual.conVida = c.conVida;
        if (!c.conVida && !c.pauseOpen) botonPausa->setActive(false);  // the death hid it
        bool botonAntes = botonPausa->activeSelf();
        back();
        EXPECT_EQ(confirmar->activeSelf(), c.confirm);
        EXPECT_EQ(panelPause->activeSelf(), c.panel);
        EXPECT_EQ(botonPausa->activeSelf(), c.conVida || c.pauseOpen ? c.boton : botonAntes);
        EXPECT_EQ(contador->activeSelf(), c.cuenta);
        EXPECT_EQ(timeScale(), c.scale);
        // Back to playing for the next case.
        panelPause->setActive(false);
        contador->setActive(false);
        confirmar->setActive(false);
        botonPausa->setActive(true);
        game().partidaActual.conVida = true;
    }
}

TEST_F(PauseTest, BackKeyTwicePausesThenResumesWithCountdown) {
    back();
    expectState(true, false, false, 0);
    back();
    expectState(false, true, true, 0);
    EXPECT_EQ(label->text, "3");
    seconds(2.2);
    expectState(false, true, false, 1);
}

// The pause key (P, a pad's Start) pauses and resumes like the back key,
// but leaves the leave-run question to be answered.
TEST_F(PauseTest, PauseKeyPausesAndResumesButKeepsTheQuestion) {
    input.key(eng::Action::Pause);
    step();
    expectState(true, false, false, 0);
    input.key(eng::Action::Pause);
    step();
    expectState(false, true, true, 0);
    input.key(eng::Action::Pause);
    step();
    expectState(true, false, false, 0);
    confirmar->setActive(true);
    input.key(eng::Action::Pause);
    step();
    EXPECT_TRUE(confirmar->activeSelf());
    expectState(true, false, false, 0);
}

TEST_F(PauseTest, ConfirmationPanelIsReachedWhileItsParentIsHidden) {
    // The lookups find objects whose own flag or whose parents are inactive.
    canvas->setActive(false);
    eng::GameObject* second = make("GameJugando2");
    second->add<cumulo::ControlAtras>();
    second->add<eng::Panel>();
    step();
    canvas->setActive(true);
    confirmar->setActive(true);
    world->setActive(false);  // only the new handler acts
    back();
    EXPECT_FALSE(confirmar->activeSelf());
}

TEST_F(PauseTest, FocusLossPausesALiveRunOnly) {
    EXPECT_TRUE(cumulo::PausarPorFoco());
    expectState(true, false, false, 0);
    // Already paused: a second loss must not resume.
    EXPECT_FALSE(cumulo::PausarPorFoco());
    expectState(true, false, false, 0);
    // During the countdown it pauses again.
    tap(reanudar);
    seconds(0.8);
    EXPECT_TRUE(cumulo::PausarPorFoco());
    expectState(true, false, false, 0);
    // With the leave-run question open nothing changes.
    confirmar->setActive(true);
    EXPECT_FALSE(cumulo::PausarPorFoco());
    expectState(true, false, false, 0);
}

TEST_F(PauseTest, FocusLossWhileDeadOrWithoutAWorldDoesNothing) {
    game().partidaActual.conVida = false;
    EXPECT_FALSE(cumulo::PausarPorFoco());
    expectState(false, true, false, 1);
    game().partidaActual.conVida = true;
    world->destroy();
    step();
    EXPECT_FALSE(cumulo::PausarPorFoco());
    expectState(false, true, false, 1);
}

// A run left (a replay's live tap) keeps its world until the frame's end; in
// that frame its back key, a pending focus pause and a focus loss must pause
// nothing, or the time scale stays 0 over the main menu with the pause panel
// gone with the world.
TEST_F(PauseTest, ARunThatIsOverPausesNothing) {
    struct Case {
        const char* name;
        bool pending, backKey, focusLoss;
    } cases[] = {
        {"a focus pause still waiting", true, false, false},
        {"the back key", false, true, false},
        {"a focus loss", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game().partidaActual.jugando = false;
        game().pendingPause = c.pending;
        if (c.backKey) back();
        if (c.focusLoss) {
            EXPECT_FALSE(cumulo::PausarPorFoco());
        }
        step();
        expectState(false, true, false, 1);
        EXPECT_FALSE(game().pendingPause);
    }
}

}  // namespace
