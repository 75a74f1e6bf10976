#pragma once
// The anchors, spawners and clean-up triggers of the game world.
#include "content/world_templates.h"

namespace cumulo::content {

// Adds the anchors, the seven spawners and the clean-up triggers to the game
// world (under `worldRoot`), following `player`.
void addWorldGenerators(const Maker& m, eng::GameObject* worldRoot, eng::GameObject* player,
                        const WorldTemplates& t);

}  // namespace cumulo::content
