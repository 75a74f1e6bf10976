// The menus in the game's own scene: the names other parts look up, the
// wiring, and whole console scripts played through the automation console.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/console.h"
#include "app/session.h"
#include "app/state.h"
#include "game/game_state.h"
#include "game/i18n/config.h"
#include "game/i18n/idioma.h"
#include "game/i18n/load_palabra.h"
#include "game/menus/activar_desativar.h"
#include "game/menus/paneles.h"
#include "game/menus/pausa.h"
#include "game/menus/seleccion.h"
#include "menus/menus_fixture.h"
#include "platform/headless/headless_platform.h"
#include "support/launch.h"

namespace app {
// Declared by hand here, so these signatures have to match the definitions in namespace app
// exactly. A changed parameter list would only surface as a link error, and only for a function
// that is called.
void addRunCommands(Console& c);
void addMenuCommands(Console& c);
void addSoakCommands(Console& c);
}  // namespace app

namespace {

using cumulo::game;

using cumulo_test::Launch;

class MenusSceneTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, so any Launch local to a test is already destroyed
    // when the process-wide state is reset, while the fixture's own members are still alive.
    void TearDown() override { app::resetProcessState(); }
    cumulo::GameState gameState;  // the state between launches (each launch makes its own)
    // Each test gets a new fixture and so its own directory. Launches inside one test that use
    // data.path() share it, and what the first one saved is there for the next.
    cumulo_test::TempDataDir data;
};

TEST_F(MenusSceneTest, EveryNameTheBehavioursLookUpExists) {
    Launch g(data.path());
    // Several of these objects start inactive, the pause panel and the counter among them, so the
    // lookup has to find hidden objects too. A renamed object fails here with its name, before the
    // tests below dereference it.
    for (const char* n :
         {"PanelInicio",         "BotonJugar",          "BotonTienda",       "BotonPersonajes",
          "BotonConfiguracion",  "PanelSalir",          "BotonSalir",        "BotonNoSalir",
          "PanelIntro",          "BotonConfirmarIntro", "PanelTienda",       "ItemCorazon",
          "ItemPoder",           "PanelSinMonedas",     "PanelPersonajes",   "TarjetaPlayer1",
          "TarjetaPlayer2",      "BotonSeleccionar1",   "BotonSeleccionar2", "BotonDesbloquear",
          "PanelMenuP",          "BotonReanudar",       "BotonSalirPartida", "PanelConfirmarSalir",
          "BotonConfirmarSalir", "BotonCancelarSalir",  "ImagePause",        "ImageContador"})
        EXPECT_NE(g.obj(n), nullptr) << n;
    // The run's back key and both looks travel with the world template.
    EXPECT_NE(g.obj("ImagePause")->get<cumulo::PausePlay>(), nullptr);
    EXPECT_NE(g.obj("ImageContador")->get<cumulo::ContarPausa>(), nullptr);
    EXPECT_NE(g.obj("PanelGameOver")->get<cumulo::AtrasMenuPerdio>(), nullptr);
}

// Both pause controls drive the same three objects; the run's back key comes
// with every world.
TEST_F(MenusSceneTest, PauseControlsAndTheRunsBackKeyAreWired) {
    Launch g(data.path());
    eng::GameObject* panel = g.obj("PanelMenuP");
    eng::GameObject* boton = g.obj("ImagePause");
    eng::GameObject* cuenta = g.obj("ImageContador");
    struct Case {
        const char* control;
        bool pausa;
    } cases[] = {{"ImagePause", true}, {"BotonReanudar", false}};
    // The two controls differ only in pausa: true on the button that pauses, false on the one that
    // resumes. Comparing pointers rather than names makes sure both act on the very same panel,
    // button and counter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        auto* p = g.obj(c.control)->get<cumulo::PausePlay>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pausa, c.pausa);
        EXPECT_EQ(p->panelPause.get(), panel);
        EXPECT_EQ(p->PanelPlay.get(), boton);
        EXPECT_EQ(p->Contador.get(), cuenta);
    }
    EXPECT_EQ(g.obj("BotonReanudar")->parent(), panel) << "the resume control sits in the pause panel";
    auto* contar = cuenta->get<cumulo::ContarPausa>();
    ASSERT_NE(contar, nullptr);
    EXPECT_EQ(contar->txt.get(), cuenta->get<eng::TextLabel>());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(cuenta->activeSelf());
    EXPECT_FALSE(g.obj("PanelConfirmarSalir")->activeSelf());

    // Looked up before the run starts, to prove that the object arrives with the world instead of
    // sitting in the menu scene. The same lookup after BotonJugar must succeed.
    EXPECT_EQ(g.obj("ControlAtras"), nullptr) << "no run, no run back key";
    // The console returns an empty string when the script succeeds and an error text otherwise, so
    // comparing with "" checks all of its steps at once.
    EXPECT_EQ(g.run("frames 2\ntap BotonConfirmarIntro\ntap BotonJugar\nwait 1.6"), "");
    eng::GameObject* holder = g.obj("ControlAtras");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->get<cumulo::ControlAtras>(), nullptr);
    eng::GameObject* world = g.engine.scene().findWithTag("GameJugando");
    ASSERT_NE(world, nullptr);
    bool inWorld = false;
    // Climbs from the holder to the top of the hierarchy. The flag stays true once the world is
    // met, so the nesting depth doesn't matter.
    for (eng::GameObject* o = holder; o; o = o->parent()) inWorld = inWorld || o == world;
    EXPECT_TRUE(inWorld);
}

// The second character's look runs its own animations in the run, the first's never does.
TEST_F(MenusSceneTest, ChosenCharacterGetsItsAnimationsInTheRun) {
    for (int elegido : {1, 2}) {
        SCOPED_TRACE(elegido);
        // A fresh directory for each choice. With a shared one the second launch would no longer
        // show the instructions, and its tap on BotonConfirmarIntro would have nothing to hit.
        cumulo_test::TempDataDir dir;
        Launch g(dir.path());
        // Writes the choice straight into the save data before the run starts, so character 2 can
        // be tested without paying for the unlock.
        EXPECT_EQ(g.run("frames 2\ntap BotonConfirmarIntro\nset datos.playerSelect " + std::to_string(elegido) +
                        "\ntap BotonJugar\nwait 1.6"),
                  "");
        eng::GameObject* look2 = g.obj("Jugador2Aspecto");
        ASSERT_NE(look2, nullptr);
        auto* anim = look2->get<eng::Animator>();
        ASSERT_NE(anim, nullptr);
        // The animator keeps a record of its fired triggers, so the check works 1.6 s later,
        // whatever state the animation has reached by then. For choice 1 the same search must come
        // up empty.
        const auto& fired = anim->triggersFired();
        bool segundo = std::find(fired.begin(), fired.end(), "SelectPlayer2") != fired.end();
        EXPECT_EQ(segundo, elegido == 2);
        EXPECT_EQ(look2->activeSelf(), elegido == 2);
        EXPECT_EQ(g.obj("Jugador1Aspecto")->activeSelf(), elegido == 1);
    }
}

TEST_F(MenusSceneTest, ShopItemsAreFairAndTheHeartMenuSellsHearts) {
    Launch g(data.path());
    struct Pack {
        int cantidad, precio;
    };
    std::vector<Pack> hearts, powers;
    g.engine.scene().forEach([&](eng::GameObject& o) {
        auto* i = o.get<cumulo::ItemByMonedas>();
        // Keeps only the items directly under the shop panel; those of the heart menu are counted
        // separately below. Returning true on a skip as well lets the walk go on to the remaining
        // objects.
        if (!i || o.parent() != g.obj("PanelTienda")) return true;
        EXPECT_GT(i->precio, 0) << o.name;
        // Exactly one of the two flags may be set. An item with both or neither would be sorted
        // into one list by the next line as if it were valid.
        EXPECT_NE(i->vida, i->poder) << o.name;
        (i->vida ? hearts : powers).push_back({i->cantidad, i->precio});
        EXPECT_EQ(i->panelSinMonedas.get(), g.obj("PanelSinMonedas"));
        return true;
    });
    for (auto* packs : {&hearts, &powers}) {
        ASSERT_GE(packs->size(), 2u);
        std::set<int> sizes;
        for (auto& p : *packs) sizes.insert(p.cantidad);
        // The set drops duplicates, so two packs of the same size make it smaller than the list:
        // sizes 1, 3, 3 leave 2 entries against 3 packs.
        EXPECT_EQ(sizes.size(), packs->size()) << "different sizes";
        // A bigger pack never costs more per piece.
        std::sort(packs->begin(), packs->end(), [](Pack a, Pack b) { return a.cantidad < b.cantidad; });
        // Cross-multiplying compares the price per piece without integer division, which would
        // round differences away. With made-up packs of 1 for 100 and 3 for 250, 250 * 1 <= 100 *
        // 3 holds; 3 for 320 would fail, as 320 > 300.
        for (std::size_t k = 1; k < packs->size(); ++k)
            EXPECT_LE((*packs)[k].precio * (*packs)[k - 1].cantidad,
                      (*packs)[k - 1].precio * (*packs)[k].cantidad);
    }
    EXPECT_EQ(g.obj("ItemCorazon")->get<cumulo::ItemByMonedas>()->cantidad, 1);
    EXPECT_EQ(g.obj("ItemPoder")->get<cumulo::ItemByMonedas>()->cantidad, 1);
    int inHeartMenu = 0;
    g.engine.scene().forEach([&](eng::GameObject& o) {
        if (auto* i = o.get<cumulo::ItemByMonedas>(); i && o.parent() == g.obj("PanelComprarCorazones")) {
            EXPECT_TRUE(i->vida);
            ++inHeartMenu;
        }
        return true;
    });
    EXPECT_GE(inHeartMenu, 1);
    EXPECT_EQ(g.obj("BotonDesbloquear")->get<cumulo::DesbloquearPlayer>()->precio, 12000);
}

TEST_F(MenusSceneTest, EveryBoundLabelUsesAKeyOfTheLanguageRecord) {
    Launch g(data.path());
    const cumulo::Idioma* idioma = cumulo::game().config.idioma.get();
    ASSERT_NE(idioma, nullptr);
    int bound = 0;
    g.engine.scene().forEach([&](eng::GameObject& o) {
        if (auto* p = o.get<cumulo::LoadPalabra>()) {
            // palabraLoad is the key a label looks up in the language record, and find gives null
            // for an unknown one. The message names both the label and its key, since the walk
            // covers the whole scene.
            EXPECT_NE(idioma->find(p->palabraLoad), nullptr) << o.name << ": " << p->palabraLoad;
            ++bound;
        }
        return true;
    });
    // Guards against an empty pass: if the walk met no bound labels, the check inside it would
    // never run and the test would prove nothing.
    EXPECT_GT(bound, 15);
}

TEST_F(MenusSceneTest, MainMenuBackKeyClosesTheSubPanelsOtherBuildersAdd) {
    Launch g(data.path());
    auto* atras = g.obj("PanelInicio")->get<cumulo::Atras>();
    ASSERT_NE(atras, nullptr);
    EXPECT_EQ(atras->panelSalir.get(), g.obj("PanelSalir"));
    // Collected into a set because the slot a panel is bound to doesn't matter, only that one of
    // the seven holds it.
    std::set<eng::GameObject*> closes{atras->panel1.get(), atras->panel2.get(), atras->panel3.get(),
                                      atras->panel4.get(), atras->panel5.get(), atras->panel6.get(),
                                      atras->panel7.get()};
    for (const char* n : {"PanelTienda", "PanelPersonajes", "PanelSinMonedas", "PanelComprarCorazones",
                          "PanelConfiguracion", "PanelIntro"})
        EXPECT_TRUE(closes.count(g.obj(n))) << n;
    // Checked first because an unbound slot puts a null in the set, and a failed lookup would then
    // count as found.
    ASSERT_NE(g.obj("PanelEvaluar"), nullptr);
    EXPECT_TRUE(closes.count(g.obj("PanelEvaluar")));
    EXPECT_TRUE(atras->audio);
    EXPECT_EQ(atras->audio->clip, "sfx_back");
}

// The second character's choice control is out of reach until the unlock.
TEST_F(MenusSceneTest, SecondChoiceSitsUnderTheUnlockUntilBought) {
    Launch g(data.path());
    EXPECT_EQ(g.run("frames 2\ntap BotonConfirmarIntro\ntap BotonPersonajes\ntap TarjetaPlayer2"), "");
    // Names the control that would receive a touch at the centre of the given object, or gives an
    // empty string if there is none. The object's position is converted to screen coordinates
    // first, because controlAt works in those.
    auto at = [&](const char* n) {
        eng::Vec3 p = g.obj(n)->position();
        eng::Control* c = g.engine.controlAt(g.engine.referenceToScreen({p.x, p.y}));
        return c ? c->gameObject()->name : std::string();
    };
    EXPECT_EQ(at("BotonSeleccionar2"), "BotonDesbloquear");
    // Tapping by name fails while another control lies on top, so here an error is the expected
    // result. The saved choice must still be 1 afterwards.
    EXPECT_NE(g.run("tap BotonSeleccionar2"), "");
    EXPECT_EQ(game().saveLoad.datos->playerSelect, 1);
    // 12000 is exactly the unlock price checked in the shop test, so this also covers the boundary
    // where the balance just suffices. Once bought, the same tap on BotonSeleccionar2 gets
    // through.
    EXPECT_EQ(g.run("set datos.coin 12000\ntap BotonDesbloquear\ntap BotonSeleccionar2\n"
                    "expect datos.playerSelect == 2"),
              "");
}

// The instructions over two launches sharing one data directory.
TEST_F(MenusSceneTest, InstructionsShowOnTheFirstLaunchOnly) {
    {
        // The braces end this launch before the second one opens the same directory, so the second
        // has to read hasJugado back from what was saved.
        Launch g(data.path());
        EXPECT_EQ(g.run("frames 2\nexpect active has PanelIntro\ntap BotonConfirmarIntro\n"
                        "expect active lacks PanelIntro"),
                  "");
    }
    {
        Launch g(data.path());
        EXPECT_EQ(g.run("frames 2\nexpect active lacks PanelIntro\nexpect datos.hasJugado == true"), "");
    }
}

TEST_F(MenusSceneTest, FocusLossPausesALiveRunAndNothingElse) {
    Launch g(data.path());
    // Focus loss in the menu changes nothing. In the run it stops time and swaps the pause button
    // for the panel, and a second loss leaves that as it is. Losing focus during the resume
    // countdown, here at "2", brings the panel back and hides the counter; the next resume starts
    // again at "3" instead of going on from 2. After the hazard has hit, a focus loss must not
    // open the panel.
    EXPECT_EQ(g.run("frames 2\n"
                    "tap BotonConfirmarIntro\n"
                    "focus out\n"
                    "expect time.scale == 1\n"
                    "expect active lacks PanelMenuP\n"
                    "tap BotonJugar\n"
                    "wait 1.6\n"
                    "focus out\n"
                    "expect time.scale == 0\n"
                    "expect active has PanelMenuP\n"
                    "expect active lacks ImagePause\n"
                    "focus in\n"
                    "focus out\n"
                    "expect active has PanelMenuP\n"
                    "expect time.scale == 0\n"
                    "tap BotonReanudar\n"
                    "wait 0.8\n"
                    "expect texts.ImageContador == \"2\"\n"
                    "focus out\n"
                    "expect active has PanelMenuP\n"
                    "expect texts lacks ImageContador\n"
                    "tap BotonReanudar\n"
                    "expect texts.ImageContador == \"3\"\n"
                    "spawn-hazard\n"
                    "frames 2\n"
                    "focus out\n"
                    "expect active lacks PanelMenuP\n"),
              "");
}

TEST_F(MenusSceneTest, BoughtHeartRevivesWithinTheCountdown) {
    Launch g(data.path());
    // Starting with 0 hearts makes the first tap on BotonRevivir open the heart shop instead of
    // reviving. The purchase takes hearts from 0 to 1, and the second tap spends that one and
    // resumes the run. The script never sets coins, so the 850 depends on the starting balance as
    // well as on the item's price.
    EXPECT_EQ(g.run("frames 2\n"
                    "tap BotonConfirmarIntro\n"
                    "set datos.corazon 0\n"
                    "tap BotonJugar\n"
                    "wait 1.6\n"
                    "spawn-hazard\n"
                    "wait 2.2\n"
                    "tap BotonRevivir\n"
                    "expect active has PanelComprarCorazones\n"
                    "tap ItemCorazonCompra1\n"
                    "expect datos.corazon == 1\n"
                    "expect datos.coin == 850\n"
                    // the purchase closed the shop onto the card
                    "expect active lacks PanelComprarCorazones\n"
                    "tap BotonRevivir\n"
                    "expect datos.corazon == 0\n"
                    "expect active lacks MenuPerdio\n"
                    "wait 0.5\n"
                    "expect player.active == true\n"
                    "expect active has ImagePause\n"
                    "expect run.jugando == true\n"),
              "");
}

// The whole journey the menus exist for, as one console script.
TEST_F(MenusSceneTest, FullFlowScript) {
    // Built from this source file's own path, two levels up and into e2e, so it doesn't depend on
    // the working directory. The source tree must still be where it was at compile time.
    std::ifstream f(std::filesystem::path(__FILE__).parent_path().parent_path() / "e2e" /
                    "menus_full_flow.cumulo");
    // A stream that failed to open would give an empty script, which could pass without playing a
    // single step.
    ASSERT_TRUE(f.good());
    std::stringstream text;
    text << f.rdbuf();
    Launch g(data.path());
    EXPECT_EQ(g.run(text.str()), "");
}

// The soak's own alarms: a time scale left at 0 with nothing on screen to
// explain it stops the monkey, and a healthy scene lets it finish.
TEST_F(MenusSceneTest, MonkeyStopsWhenTheGameIsStuckAtTimeScaleZero) {
    {
        Launch g(data.path());
        // The monkey command has to be registered on this launch's console before a script can use
        // it; the second launch has its own console and needs it again.
        app::addSoakCommands(*g.console);
        EXPECT_EQ(g.run("monkey 30 3"), "");
        EXPECT_NE(g.out.str().find("monkey: "), std::string::npos);
    }
    Launch g(data.path());
    app::addSoakCommands(*g.console);
    // Set directly on the clock, without going through a pause control, so time stands still while
    // the pause panel stays hidden. That combination is what the alarm looks for.
    g.engine.time().timeScale = 0;  // as a pause whose panel never showed
    const std::string err = g.run("monkey 30 3");
    EXPECT_NE(err.find("time scale 0 with no pause panel"), std::string::npos) << err;
}

}  // namespace
