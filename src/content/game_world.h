#pragma once
#include "content/world_templates.h"

namespace cumulo::content {

// The game-world template (root tagged "GameJugando"): the character, its
// powers, the generators, the distance counter. Stored in parts.gameWorld.
void buildGameWorld(SceneParts& parts, const WorldTemplates& t);
// The in-run interface, the death menu, the game-over panel and the
// heart-buying menu.
void buildRunUi(SceneParts& parts);

}  // namespace cumulo::content
