#pragma once
#include "content/world_templates.h"

namespace cumulo::content {

// The game-world template (root tagged "GameJugando"): the character, its
// powers, the generators, the distance counter. Stored in parts.gameWorld.
void buildGameWorld(SceneParts& parts, const WorldTemplates& t);
// The in-run interface, the death menu, the game-over panel and the
// heart-buying menu. The templates give the revival its effect; without
// them (or without a revive effect among them) a plain one is made here.
void buildRunUi(SceneParts& parts, const WorldTemplates& t);
void buildRunUi(SceneParts& parts);
// Makes `botonJugar` the play control (the main menu slides away, the world
// starts) and points the game-over panel's home control at the main menu.
// Call after parts.panelInicio exists.
void addPlayControl(SceneParts& parts, eng::GameObject* botonJugar);

}  // namespace cumulo::content
