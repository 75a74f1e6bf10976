#pragma once
#include "engine/scene.h"

namespace cumulo::content {

// Hands the main menu's back key the panels built after the menus (the
// settings panel, the rating prompt), finding them by name on a finished
// scene. buildScene already does this; a panel that does not exist is left
// out, and a second call changes nothing.
void finishMenus(eng::Scene& scene);

}  // namespace cumulo::content
