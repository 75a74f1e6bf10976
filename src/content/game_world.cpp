#include "content/game_world.h"

#include "game/run/control.h"

namespace cumulo::content {

void buildGameWorld(SceneParts& parts, const WorldTemplates&) {
    auto world = std::make_shared<eng::Template>("GameJugando");
    world->root()->tag = "GameJugando";
    Maker m = Maker::of(*world);
    eng::GameObject* player = m("PlayerJugador1", world->root());
    player->tag = "Player";
    auto* sprite = player->add<eng::Sprite>();
    sprite->sprite = "player1";
    sprite->size = {1.4f, 1.4f};
    player->add<Control>();
    parts.gameWorld = world;
}

void buildRunUi(SceneParts&) {}

}  // namespace cumulo::content
