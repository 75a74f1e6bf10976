// The links buildScene makes between screens, read off the scene as built,
// before its first frame: each screen's builder leaves them to buildScene, so
// a step forgotten there leaves a control that does nothing.
#include <gtest/gtest.h>

#include "app/session.h"
#include "content/scene.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "game/game_state.h"
#include "game/menus/activar_desativar.h"
#include "game/menus/detalles.h"
#include "game/menus/paneles.h"
#include "game/menus/pausa.h"
#include "game/replay/daily_ui.h"
#include "game/rewards/video_bono.h"
#include "game/run/play_inicio.h"
#include "game/run/run_interface.h"

namespace {

class BuiltSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::resetProcessState();
        eng::Resources::setRoots({CUMULO_TEST_ASSETS});
        cumulo::content::buildScene(engine.scene());
    }
    void TearDown() override { app::resetProcessState(); }

    eng::GameObject* obj(const std::string& name) {
        eng::GameObject* o = engine.scene().findAnyByName(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    template <class T>
    T* on(const std::string& name, std::size_t nth = 0) {
        eng::GameObject* o = obj(name);
        std::vector<T*> all = o ? o->getAll<T>() : std::vector<T*>{};
        EXPECT_LT(nth, all.size()) << name;
        return nth < all.size() ? all[nth] : nullptr;
    }

    cumulo::GameState gameState;  // a fresh one for each test, made first and gone last
    eng::Engine engine;
};

TEST_F(BuiltSceneTest, EachLinkBetweenScreensPointsAtItsTarget) {
    auto* play = on<cumulo::PlayInicio>("BotonJugar");
    auto* atras = on<cumulo::Atras>("PanelInicio");
    ASSERT_TRUE(play && atras);
    auto at = [](const eng::ObjRef& r) { return r.get(); };
    struct Case {
        const char* link;
        eng::GameObject* got;
        const char* want;
    } cases[] = {
        {"home control shows", at(on<cumulo::ActivarDesativar>("BotonInicio")->activar), "PanelInicio"},
        {"play again shows", at(on<cumulo::ActivarDesativar>("BotonOtraVez")->activar), "PanelInicio"},
        {"play again then taps", at(on<cumulo::ControlTap>("BotonOtraVez")->objetivo), "BotonJugar"},
        {"play control's effect", at(play->fondoEfect), "FondoEfecto"},
        {"play control's menu", at(play->PanelMenu), "PanelInicio"},
        {"settings control shows", at(on<cumulo::ActivarDesativar>("BotonConfiguracion")->activar),
         "PanelConfiguracion"},
        {"back key closes the prompt", at(atras->panel2), "PanelEvaluar"},
        {"back key closes the settings", at(atras->panel5), "PanelConfiguracion"},
        {"back key closes the heart menu", at(atras->panel6), "PanelComprarCorazones"},
        {"game-over back key shows", at(on<cumulo::AtrasMenuPerdio>("PanelGameOver")->PanelActivar),
         "PanelInicio"},
        {"leaving a run brings back", at(on<cumulo::ActivarDesativar>("BotonConfirmarSalir", 0)->activar2),
         "ImagePause"},
        {"leaving a run shows", at(on<cumulo::ActivarDesativar>("BotonConfirmarSalir", 1)->activar),
         "PanelInicio"},
        {"pause button pauses", at(on<cumulo::PausePlay>("ImagePause")->panelPause), "PanelMenuP"},
        {"daily play taps", at(on<cumulo::PlayDaily>("BotonJugarDiario")->play), "BotonJugar"},
        {"revival video shows", at(on<cumulo::AdsAndroidSolicitarBono>("BotonVideoRevivir")->premio),
         "PremioRevivir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_NE(c.got, nullptr);
        EXPECT_EQ(c.got->name, c.want);
    }

    // The world the play control makes shows the run's interface and has the
    // run's back key.
    ASSERT_TRUE(play->Game);
    eng::GameObject* root = play->Game->root();
    EXPECT_EQ(root->tag, "GameJugando");
    auto* interfaz = root->get<cumulo::RunInterface>();
    ASSERT_NE(interfaz, nullptr);
    EXPECT_EQ(interfaz->interfaz.get(), obj("InterfazJugando"));
    eng::GameObject* backKey = root->findDescendant("ControlAtras");
    ASSERT_NE(backKey, nullptr);
    EXPECT_NE(backKey->get<cumulo::ControlAtras>(), nullptr);
}

// Only the advert request answers a tap on the video revival: no behaviour
// that shows the reward at once is there, not even until the first frame.
TEST_F(BuiltSceneTest, TheVideoRevivalOnlyAsksForTheAdvert) {
    eng::GameObject* boton = obj("BotonVideoRevivir");
    ASSERT_NE(boton, nullptr);
    std::vector<std::string> behaviours;
    for (const auto& c : boton->components())
        if (c->isBehaviour()) behaviours.push_back(typeid(*c).name());
    ASSERT_EQ(behaviours.size(), 1u);
    EXPECT_NE(boton->get<cumulo::AdsAndroidSolicitarBono>(), nullptr);
}

}  // namespace
