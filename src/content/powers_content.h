#pragma once
#include "content/world_templates.h"

namespace cumulo::content {

// Adds the three power objects, the clearing sweep, the double-tap firing and
// the character's pick-up behaviour to the game world.
void addPowers(const Maker& m, eng::GameObject* worldRoot, eng::GameObject* player, const WorldTemplates& t);

}  // namespace cumulo::content
