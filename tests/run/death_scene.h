#pragma once
// A run in miniature: the world with the character, the pause button, the
// death menu with its countdown and heart revival, the game-over panel with
// its badge, and the heart shop.
#include "game/game_state.h"
#include "game/powers/revivir.h"
#include "game/powers/revivir_con_bono.h"
#include "game/rewards/desativar_video_enable.h"
#include "game/run/menu_perder.h"
#include "game/run/perder.h"
#include "run_fixture.h"

namespace cumulo_test {

class DeathSceneTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        explosion = std::make_shared<eng::Template>("Explosion");
        effect = std::make_shared<eng::Template>("EfectoRevivir");
        pause = make("ImagePause");
        gameOver = make("PanelGameOver");
        badge = make("NuevoRecord", gameOver);
        gameOver->setActive(false);
        shop = make("PanelComprarCorazones");
        shop->add<cumulo::DesativarVideoEnable>();
        shop->setActive(false);
        menu = make("MenuPerdio");
        eng::GameObject* cuenta = make("TextoCuentaAtras", menu);
        label = cuenta->add<eng::TextLabel>();
        menu->addWith<cumulo::MenuPerder>([&](cumulo::MenuPerder& m) {
            m.txt = eng::CompRef<eng::TextLabel>(label);
            m.menuP = gameOver;
            m.newRecord = badge;
            m.pausa = pause;
        });
        reviveButton = button("BotonRevivir", menu);
        revivir = reviveButton->addWith<cumulo::Revivir>([&](cumulo::Revivir& r) {
            r.efecto = effect;
            r.munuCorazonBuy = shop;
        });
        menu->setActive(false);
        world = make("GameJugando");
        world->tag = "GameJugando";
        player = make("PlayerJugador1", world);
        player->tag = "Player";
        auto* c = player->add<eng::Collider>();
        c->shape = eng::Collider::Shape::Circle;
        c->radius = 0.45f;
        perder = player->addWith<cumulo::Perder>([&](cumulo::Perder& p) {
            p.Esplocion = explosion;
            p.Player = player;
        });
        cumulo::game().partidaActual.ResetGame();  // a run in progress
        step();
    }

    // A hazard on the character; the contact comes in this frame.
    void hit() {
        hazard(player->position(), "Malo", world);
        step();
    }
    // Hit, then the two seconds until the death menu shows.
    void dieAndWaitForMenu() {
        hit();
        seconds(cumulo::Perder::kMenuDelay);
        ASSERT_TRUE(menu->activeSelf());
    }
    int logged(const std::string& line) {
        int n = 0;
        for (auto& l : eng::Log::all()) n += l == line;
        return n;
    }
    bool worldAlive() { return scene().findWithTag("GameJugando") != nullptr; }

    eng::TemplatePtr explosion, effect;
    eng::GameObject *pause, *gameOver, *badge, *shop, *menu, *reviveButton, *world, *player;
    eng::TextLabel* label;
    cumulo::Revivir* revivir;
    cumulo::Perder* perder;
};

}  // namespace cumulo_test
