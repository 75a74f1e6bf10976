#pragma once
#include "content/builders.h"

namespace cumulo::content {

// Hands the main menu's back key the panels other builders add after the
// menus (the settings panel, the rating prompt). Call once every builder has
// run; a panel that does not exist is left out. Safe to call more than once.
void finishMenus(SceneParts& parts);
// The same on a finished scene, finding the main menu by name.
void finishMenus(eng::Scene& scene);

}  // namespace cumulo::content
