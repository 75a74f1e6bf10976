#pragma once
#include "content/builders.h"

namespace cumulo::content {

// The daily run's button and card on the main menu, the watch control on the
// game-over card, the ghost switch in the settings, and the ghost in the
// world. Built after the menus, which it adds to.
void buildReplayUi(SceneParts& parts);

}  // namespace cumulo::content
