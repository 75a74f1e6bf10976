// The lead-in flight: from the play tap to the world's creation the menu's
// character is replaced by a flying picture that lands where the run's
// character appears; nothing of it stays once the world is there.
#include "game/run/start_flight.h"
#include "game/game_state.h"
#include "game/run/play_inicio.h"
#include "game/save/save_load.h"
#include "run_fixture.h"

namespace {

// Builds a small menu around the real PlayInicio and StartFlight behaviours. A tap on the button
// begins the lead-in; PlayInicio holds the world's template and StartFlight the menu character and
// both pictures, so the tests watch the handover between the two.
class VueloTest : public cumulo_test::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        world = std::make_shared<eng::Template>("GameJugando");
        // The tag sits on the template's root, so a search by tag finds the world once it has been
        // created.
        world->root()->tag = "GameJugando";
        menu = make("PanelInicio");
        personaje = make("PersonajeInicio", menu);
        boton = button("BotonJugar", menu);
        boton->addWith<cumulo::PlayInicio>([&](cumulo::PlayInicio& p) {
            p.PanelMenu = menu;
            p.Game = world;
        });
        eng::GameObject* v = make("VueloInicio");
        for (int i = 0; i < 2; ++i) {
            figura[i] = make("Figura" + std::to_string(i + 1), v);
            figura[i]->ui = true;
            // Both pictures start hidden, so one that is active after the tap was shown by the
            // flight.
            figura[i]->setActive(false);
        }
        vuelo = v->addWith<cumulo::StartFlight>([&](cumulo::StartFlight& f) {
            f.personajeMenu = personaje;
            f.figura1 = figura[0];
            f.figura2 = figura[1];
        });
        step();
    }
    eng::TemplatePtr world;
    eng::GameObject *menu, *personaje, *boton, *figura[2];
    cumulo::StartFlight* vuelo;
};

TEST_F(VueloTest, TheChosenCharacterFliesFromTheMenuToItsRunPlaceDuringTheLeadIn) {
    EXPECT_TRUE(personaje->activeSelf());
    EXPECT_FALSE(figura[0]->activeSelf());
    tap(boton);
    step();
    EXPECT_FALSE(personaje->activeSelf());
    EXPECT_TRUE(figura[0]->activeSelf());
    EXPECT_FALSE(figura[1]->activeSelf());
    float startY = figura[0]->position().y;
    // The flight is already under way after the tap and the extra frame, hence near the starting
    // height and not exactly on it.
    EXPECT_NEAR(startY, vuelo->desde.y, 45.0f);
    // This wait ends just before the world is created and the next 0.1 s crosses that moment, so
    // the checks on either side would catch a picture hidden too early or left too long.
    seconds(1.45);
    EXPECT_TRUE(figura[0]->activeSelf()) << "no empty frame before the world";
    EXPECT_NEAR(figura[0]->position().y, vuelo->hasta.y, 8.0f);
    seconds(0.1);
    ASSERT_NE(scene().findWithTag("GameJugando"), nullptr);
    EXPECT_FALSE(figura[0]->activeSelf());
    EXPECT_TRUE(personaje->activeSelf()) << "back in place for the next menu";
}

TEST_F(VueloTest, TheSecondCharacterFliesWhenItIsTheChosenOne) {
    // The choice changes after the behaviours have had their first frame, so it must be read at
    // the tap or later. The default choice, 1, flies figura[0].
    cumulo::game().saveLoad.datos->playerSelect = 2;
    tap(boton);
    step();
    EXPECT_FALSE(figura[0]->activeSelf());
    EXPECT_TRUE(figura[1]->activeSelf());
}

}  // namespace
