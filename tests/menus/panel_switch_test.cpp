// The general panel switch, as the run's menus use it, and the flag that the
// heart shop clears when it closes.
#include "game/game_state.h"
#include "game/menus/activar_desativar.h"
#include "game/rewards/desativar_video_enable.h"
#include "run/run_fixture.h"

namespace {

using cumulo::game;

// Taps buttons that show and hide panels, and checks the panels, the run state and the save
// afterwards. Targets are wired before a step lets the scene begin, and those left unset have to
// be skipped. The run state in game().partidaActual is shared: the switch refuses taps or ends a
// run according to its options, and the heart shop's behaviour clears a flag kept there.
class ActivarDesativarTest : public cumulo_test::RunTest {
protected:
    // The count must outlive the object, which keeps the pointer. An object begun hidden counts
    // nothing until it is first shown, which is why a2Count ends at exactly 1.
    eng::GameObject* counted(const std::string& name, bool active, int* count) {
        eng::GameObject* o = make(name);
        o->addWith<cumulo_test::Activations>([&](cumulo_test::Activations& a) { a.count = count; });
        o->setActive(active);
        return o;
    }
};

// Shows, re-shows and hides what is set and skips what is not.
TEST_F(ActivarDesativarTest, ShowsAndHidesInOrder) {
    int aCount = 0, a2Count = 0, none = 0;
    eng::GameObject* a = counted("Inicio", true, &aCount);  // already shown: shown again
    eng::GameObject* a2 = counted("Otro", false, &a2Count);
    eng::GameObject* d = counted("GameOver", true, &none);
    eng::GameObject* d2 = counted("Extra", true, &none);
    eng::GameObject* boton = button("BotonInicio");
    boton->addWith<cumulo::ActivarDesativar>([&](cumulo::ActivarDesativar& s) {
        s.activar = a;
        s.activar2 = a2;
        s.desativar = d;
        s.desativar2 = d2;
    });
    step();
    // Taken after the first step, which may have counted the panel's own start, so that only the
    // tap's effect is measured.
    int before = aCount;
    tap(boton);
    EXPECT_EQ(aCount, before + 1) << "its activation reactions run again";
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(a2->activeSelf());
    EXPECT_EQ(a2Count, 1);
    EXPECT_FALSE(d->activeSelf());
    EXPECT_FALSE(d2->activeSelf());

    eng::GameObject* solo = button("BotonCerrar");
    solo->addWith<cumulo::ActivarDesativar>([&](cumulo::ActivarDesativar& s) { s.desativar = a; });
    step();
    EXPECT_NO_FATAL_FAILURE(tap(solo));
    EXPECT_FALSE(a->activeSelf());
}

// Leaving a run banks nothing, un-pauses and removes the world.
TEST_F(ActivarDesativarTest, LeavingTheRunBanksNothing) {
    eng::GameObject* world = make("GameJugando");
    world->tag = "GameJugando";
    eng::GameObject* boton = button("BotonSalir");
    boton->addWith<cumulo::ActivarDesativar>([&](cumulo::ActivarDesativar& s) { s.irToMenuP = true; });
    step();
    game().partidaActual.ResetGame();
    // Set after the reset so that the run holds 40 coins; banking them would turn the saved 1000
    // into 1040.
    game().partidaActual.coins = 40;
    game().saveLoad.datos->coin = 1000;
    engine.time().timeScale = 0;
    tap(boton);
    // The world is removed at the end of a frame, so the search by tag needs this step first.
    step();
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FALSE(game().partidaActual.jugando);
    EXPECT_EQ(scene().findWithTag("GameJugando"), nullptr);
    EXPECT_EQ(game().saveLoad.datos->coin, 1000);
    EXPECT_FALSE(savedDatos());
}

TEST_F(ActivarDesativarTest, MenuOnlySwitchIgnoresTapsDuringARun) {
    eng::GameObject* panel = make("Tienda");
    panel->setActive(false);
    eng::GameObject* boton = button("BotonTienda");
    boton->addWith<cumulo::ActivarDesativar>([&](cumulo::ActivarDesativar& s) {
        s.activar = panel;
        s.soloSinoJuega = true;
    });
    step();
    // The button and its wiring stay the same for both taps; only this flag decides, so it must be
    // read at each tap.
    game().partidaActual.jugando = true;
    tap(boton);
    EXPECT_FALSE(panel->activeSelf());
    game().partidaActual.jugando = false;
    tap(boton);
    EXPECT_TRUE(panel->activeSelf());
}

class DesativarVideoEnableTest : public cumulo_test::RunTest {};

TEST_F(DesativarVideoEnableTest, ClearsTheFlagOnlyWhenHidden) {
    eng::GameObject* shop = make("PanelComprarCorazones");
    shop->add<cumulo::DesativarVideoEnable>();
    // Hidden before the flag is raised, so this first hiding cannot be what clears it.
    shop->setActive(false);
    step();
    game().partidaActual.enVideo = true;
    shop->setActive(true);
    EXPECT_TRUE(game().partidaActual.enVideo);
    shop->setActive(false);
    EXPECT_FALSE(game().partidaActual.enVideo);
    // Hidden with its parent counts as hidden.
    eng::GameObject* parent = make("Lienzo");
    shop->setParent(parent);
    shop->setActive(true);
    game().partidaActual.enVideo = true;
    // The shop's own active flag stays on here; the reaction has to follow whether it is really
    // visible, not that flag. enVideo was raised again because the earlier hide had cleared it.
    parent->setActive(false);
    EXPECT_FALSE(game().partidaActual.enVideo);
}

}  // namespace
