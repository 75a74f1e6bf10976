// Panel switches, the menus' back keys, the self-hiding panel and the
// one-time instructions.
#include "engine/panels.h"
#include "app/session.h"
#include "game/game_state.h"
#include "game/menus/activar_desativar.h"
#include "game/menus/paneles.h"
#include "game/menus/pausa.h"
#include "menus_fixture.h"

namespace {

using cumulo::game;

// Drives the menus with back presses, taps and timed waits, then reads active flags, sound counts
// and the time scale. Behaviours are pointed at hand-made objects before the first step, and the
// tests set the run state in game().partidaActual directly, since it decides whether a back press
// or a tap acts. The launch test is apart: it builds a new engine for each launch and lets only
// the data directory carry over.
class AtrasTest : public cumulo_test::MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        menu = make("PanelInicio");
        // Salir stands at index 5, so p6 and p7 are at 6 and 7; the wiring below depends on these
        // positions, and this is not the order in which the back key closes them.
        const char* names[] = {"p1", "p2", "p3", "p4", "p5", "Salir", "p6", "p7"};
        for (int i = 0; i < 8; ++i) {
            panels[i] = make(names[i], menu);
            panels[i]->setActive(false);
        }
        menu->add<eng::Panel>();  // the back key reaches open panels only
        sonido = menu->add<eng::AudioSource>();
        atras = menu->addWith<cumulo::Atras>([&](cumulo::Atras& a) {
            a.panel1 = panels[0];
            a.panel2 = panels[1];
            a.panel3 = panels[2];
            a.panel4 = panels[3];
            a.panel5 = panels[4];
            a.panelSalir = panels[5];
            a.panel6 = panels[6];
            a.panel7 = panels[7];
            a.audio = sonido;
        });
        step();
    }
    // Gives null for an unknown name, and the callers use the result at once, so a name must be
    // one of the eight in SetUp.
    eng::GameObject* panel(const std::string& n) {
        for (auto* p : panels)
            if (p->name == n) return p;
        return nullptr;
    }
    // Lists the open panels in array order, where Salir comes before p6 and p7, whatever order
    // they were opened in. An empty string means all are closed.
    std::string open() {
        std::string s;
        for (auto* p : panels)
            if (p->activeSelf()) s += (s.empty() ? "" : " ") + p->name;
        return s;
    }

    eng::GameObject* menu;
    eng::GameObject* panels[8];
    eng::AudioSource* sonido;
    cumulo::Atras* atras;
};

// Each press closes the earliest open panel in the order p1..p6, Salir, p7;
// with none open it opens the exit question.
TEST_F(AtrasTest, EachPressClosesOnePanelInOrder) {
    // With p3 and Salir open, the first press closes p3, the second closes Salir, and the third
    // finds nothing open and brings Salir back.
    struct Case {
        std::vector<std::string> openAtStart;
        std::vector<std::string> afterEachPress;
    } cases[] = {
        {{"p3", "Salir"}, {"Salir", "", "Salir"}},          {{"p7", "Salir"}, {"p7", ""}},
        {{"p6", "Salir"}, {"Salir", "", "Salir"}},          {{}, {"Salir", "", "Salir"}},
        {{"p1", "p2", "p5"}, {"p2 p5", "p5", "", "Salir"}},
    };
    for (auto& c : cases) {
        // The cases share one scene and some end with Salir open, so each starts by closing
        // everything.
        for (auto* p : panels) p->setActive(false);
        for (auto& n : c.openAtStart) panel(n)->setActive(true);
        std::string trace;
        for (auto& n : c.openAtStart) trace += n + " ";
        SCOPED_TRACE("open: " + trace);
        for (std::size_t i = 0; i < c.afterEachPress.size(); ++i) {
            back();
            EXPECT_EQ(open(), c.afterEachPress[i]) << "after press " << i + 1;
        }
    }
}

TEST_F(AtrasTest, SoundOnEveryHandledPressWhenTheSoundSwitchIsOn) {
    auto before = sonido->playCount();
    back();
    back();
    EXPECT_EQ(sonido->playCount(), before + 2);
    // The two presses above opened Salir and closed it again, so this silent third press is the
    // one that opens it.
    cumulo::game().configEstatic.isSonido = false;
    back();
    EXPECT_EQ(sonido->playCount(), before + 2);
    EXPECT_EQ(open(), "Salir");  // the press still acted
}

TEST_F(AtrasTest, NothingWhileARunIsInProgressOrWithoutAnAudioSource) {
    game().partidaActual.jugando = true;  // also the lead-in before the world exists
    panel("p2")->setActive(true);
    back();
    EXPECT_EQ(open(), "p2");
    game().partidaActual.jugando = false;
    // The sound is optional: with no source the press still closes p2, left open by the refused
    // press before it.
    atras->audio = nullptr;
    back();
    EXPECT_EQ(open(), "");
}

TEST_F(AtrasTest, GameOverBackKeyReturnsToTheMainMenuOutsideARun) {
    auto* over = make("PanelGameOver");
    // With the menu hidden, its own back handler is out of reach and only the game-over panel's
    // can answer.
    menu->setActive(false);
    over->add<eng::Panel>();
    auto* s = over->add<eng::AudioSource>();
    over->addWith<cumulo::AtrasMenuPerdio>([&](cumulo::AtrasMenuPerdio& a) {
        a.panelDesativar = over;
        a.PanelActivar = menu;
        a.audio = s;
    });
    step();
    game().partidaActual.jugando = true;  // the death countdown still runs
    back();
    EXPECT_TRUE(over->activeSelf());
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(s->playCount(), 0u);
    game().partidaActual.jugando = false;
    back();
    EXPECT_FALSE(over->activeSelf());
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(s->playCount(), 1u);
    // The main menu's handler was walked before it came back: that press
    // did not also open the exit question.
    EXPECT_EQ(open(), "");
}

class PanelsTest : public cumulo_test::MenusTest {};

TEST_F(PanelsTest, SelfHidingPanelKeepsAnEarlierPendingHide) {
    auto* p = make("PanelSinMonedas");
    p->setActive(false);
    p->add<cumulo::InactivarTime>();  // 5 seconds by default
    step();
    double t0 = engine.time().time;
    p->setActive(true);
    // Steps until s seconds of game time after t0, not s seconds from now: at(4.99) after at(2.0)
    // waits about 2.99. The small slack keeps rounding in the summed frame times from adding a
    // frame.
    auto at = [&](double s) {
        while (engine.time().time - t0 < s - 1e-9) step();
    };
    at(1.0);
    p->setActive(false);
    at(2.0);
    // The panel is shown at 0 s and again at 2 s, so with the 5-second default two hides are
    // pending, due at 5 s and 7 s. Hiding it by hand at 1 s cancels neither.
    p->setActive(true);
    at(4.99);
    EXPECT_TRUE(p->activeSelf());
    at(5.01);
    EXPECT_FALSE(p->activeSelf()) << "the first showing's hide falls due at 5 s";
    // This third showing would run out near 10 s by itself, so a hide near 7 s can only come from
    // the second one.
    p->setActive(true);
    at(6.99);
    EXPECT_TRUE(p->activeSelf());
    at(7.01);
    EXPECT_FALSE(p->activeSelf()) << "the second showing's hide falls due at 7 s";
}

TEST_F(PanelsTest, SelfHidingPanelStaysUpWhilePaused) {
    auto* p = make("Aviso");
    p->addWith<cumulo::InactivarTime>([](cumulo::InactivarTime& t) { t.segundos = 1; });
    step();
    engine.time().timeScale = 0;
    // Three times the limit passes with game time frozen; a delay measured in real time would have
    // hidden the panel by now.
    seconds(3);
    EXPECT_TRUE(p->activeSelf());
    engine.time().timeScale = 1;
    seconds(1.05);
    EXPECT_FALSE(p->activeSelf());
}

// Counts its object's activations.
class Activaciones : public eng::Cloneable<Activaciones, eng::Behaviour> {
public:
    int veces = 0;
    void onActivated() override { ++veces; }
};

TEST_F(PanelsTest, SwitchShowingAnOpenPanelRerunsItsActivationReactions) {
    auto* boton = button("Boton");
    auto* cuenta = make("ImageContador");
    auto* digito = cuenta->add<eng::TextLabel>();
    cuenta->addWith<cumulo::ContarPausa>([&](cumulo::ContarPausa& c) { c.txt = digito; });
    auto* veces = cuenta->add<Activaciones>();
    boton->addWith<cumulo::ActivarDesativar>([&](cumulo::ActivarDesativar& a) { a.activar = cuenta; });
    step();
    // The first step's activation is the one counted here, so a later 2 means exactly one more.
    ASSERT_EQ(veces->veces, 1);
    // Digits last 0.7 s, so one second falls within "2", which runs from 0.7 to 1.4.
    seconds(1.0);
    ASSERT_EQ(digito->text, "2");
    tap(boton);
    EXPECT_TRUE(cuenta->activeSelf());
    EXPECT_EQ(veces->veces, 2);
    EXPECT_EQ(digito->text, "3") << "the countdown started over";
    // Counted from the restart, 0.75 s is just past the first digit. Had the old countdown gone
    // on, 1.75 s in all would show "1".
    seconds(0.75);
    EXPECT_EQ(digito->text, "2");
}

TEST_F(PanelsTest, SoloSinoJuegaIgnoresTapsDuringARun) {
    auto* boton = button("BotonTienda");
    auto* tienda = make("PanelTienda");
    tienda->setActive(false);
    boton->addWith<cumulo::ActivarDesativar>([&](cumulo::ActivarDesativar& a) {
        a.activar = tienda;
        a.soloSinoJuega = true;
    });
    step();
    // The button itself stays active and is really tapped; the refusal comes from the switch, not
    // from a missed touch.
    game().partidaActual.jugando = true;
    tap(boton);
    EXPECT_FALSE(tienda->activeSelf());
    game().partidaActual.jugando = false;
    tap(boton);
    EXPECT_TRUE(tienda->activeSelf());
}

TEST_F(PanelsTest, LeavingARunBanksNothingAndUnfreezes) {
    auto* menu = make("PanelInicio");
    menu->setActive(false);
    auto* pausa = make("PanelMenuP");
    auto* confirmar = make("PanelConfirmarSalir");
    // The button lives inside the panel it closes, so the tap hides the button too, and the rest
    // of the switch must still be carried out.
    auto* si = button("BotonConfirmarSalir", confirmar);
    si->addWith<cumulo::ActivarDesativar>([&](cumulo::ActivarDesativar& a) {
        a.activar = menu;
        a.desativar = confirmar;
        a.desativar2 = pausa;
        a.irToMenuP = true;
    });
    auto* world = make("Mundo");
    world->tag = "GameJugando";
    step();
    game().partidaActual.ResetGame();
    game().partidaActual.coins = 40;
    // Better than the record of 0, so saving this run would show in the record as well as in the
    // coins.
    game().partidaActual.recorridoActual = 900;
    engine.time().timeScale = 0;
    // The world is destroyed by the tap, after which the raw pointer must not be used; the
    // reference turns false instead.
    eng::ObjRef w(world);
    tap(si);
    step();
    EXPECT_EQ(game().saveLoad.datos->coin, 1000);
    EXPECT_EQ(game().saveLoad.datos->record, 0);
    EXPECT_FALSE(data.has("DatosG.Zandrel")) << "nothing saved";
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(game().partidaActual.jugando);
    EXPECT_EQ(game().partidaActual.coins, 40) << "the run keeps its last values";
    EXPECT_FALSE(w);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(pausa->activeSelf());
    EXPECT_FALSE(confirmar->activeSelf());
}

TEST_F(PanelsTest, SimpleSwitchAndQuit) {
    auto* a = make("A");
    auto* b = make("B");
    a->setActive(false);
    auto* boton = button("Boton");
    boton->addWith<cumulo::IrToInicio>([&](cumulo::IrToInicio& s) {
        s.panelActivar = a;
        s.PanelDesativar = b;
    });
    auto* salir = button("BotonSalir");
    salir->add<cumulo::Salir>();
    step();
    tap(boton);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Checked before the quit button is touched, so the request seen below comes from that button
    // alone.
    EXPECT_FALSE(platform.quitRequested);
    tap(salir);
    EXPECT_TRUE(platform.quitRequested);
}

// Two launches over the same data directory: the instructions show on the
// first only, once confirmed.
TEST(IntroAcrossLaunches, ShownUntilConfirmedOnce) {
    // Declared outside the lambda so that the files outlive each launch; the confirmation can
    // reach the next launch only through them.
    cumulo_test::TempDataDir dir;
    auto launch = [&](bool confirm) {
        // Clears process-wide state before the new GameState is made; otherwise a confirmation
        // kept in memory could pass for one read from disk. The directory is then set before the
        // load that depends on it.
        app::resetProcessState();
        cumulo::GameState state;  // what a new launch starts from
        game().saveLoad.setDataDir(dir.path());
        game().saveLoad.LoadDataG();  // what the start-up sequence does
        eng::Engine e;
        plat::HeadlessPlatform platform;
        cumulo_test::InputScript input(platform);
        e.setPlatform(&platform);
        auto* menu = e.scene().create("PanelInicio");
        auto* intro = e.scene().create("PanelIntro", menu);
        intro->setActive(false);
        auto* ok = e.scene().create("BotonConfirmarIntro", intro);
        ok->ui = true;
        ok->setLocalPosition({360, 640, 0});
        ok->add<eng::Control>();
        // Two behaviours share this button: one records the confirmation, the other closes the
        // panel. Without the first, the instructions would return at every launch.
        ok->add<cumulo::ConfirmarIntrucion>();
        ok->addWith<cumulo::ActivarDesativar>([&](cumulo::ActivarDesativar& a) { a.desativar = intro; });
        menu->addWith<cumulo::IntroAGame>([&](cumulo::IntroAGame& g) { g.panelIntro = intro; });
        e.step(0.01);
        e.step(0.01);
        // Read before the confirming tap, which hides the panel, because this is the value the
        // launch returns.
        bool shown = intro->activeSelf();
        EXPECT_EQ(menu->get<cumulo::IntroAGame>(), nullptr) << "the intro step removes itself";
        if (confirm && shown) {
            input.tap(cumulo_test::InputScript::centreOf(e, *ok));
            e.step(0.01);
            e.step(0.01);
            EXPECT_FALSE(intro->activeSelf());
            EXPECT_TRUE(game().saveLoad.datos->hasJugado);
        }
        return shown;
    };
    EXPECT_TRUE(launch(false)) << "first start";
    // Having been shown once does not count as confirmed, so they appear again. This launch
    // confirms them yet still returns true, as its result was taken before the tap.
    EXPECT_TRUE(launch(true)) << "not confirmed yet";
    EXPECT_FALSE(launch(false)) << "after the confirmation";
    EXPECT_FALSE(launch(false));
    // Drops what the last launch left in the process, so tests that run later do not inherit it.
    app::resetProcessState();
}

TEST_F(PanelsTest, IntroNotShownDuringARun) {
    auto* intro = make("PanelIntro");
    intro->setActive(false);
    auto* holder = make("Menu");
    holder->addWith<cumulo::IntroAGame>([&](cumulo::IntroAGame& g) { g.panelIntro = intro; });
    // Set before the first step, because the intro step decides once and then removes itself; the
    // instructions therefore do not appear later from this object either.
    game().partidaActual.jugando = true;
    step(2);
    EXPECT_FALSE(intro->activeSelf());
    EXPECT_EQ(holder->get<cumulo::IntroAGame>(), nullptr);
}

}  // namespace
