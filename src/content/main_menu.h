#pragma once
#include "content/builders.h"

namespace cumulo::content {

// The main menu "PanelInicio" and its sub-panels.
void buildMainMenu(SceneParts& parts);

}  // namespace cumulo::content
