#pragma once
#include "content/main_menu.h"

namespace cumulo::content {

// The missions control beside the character on the main menu, the card it
// opens (returned), and the banner over the game-over card.
eng::GameObject* addMissions(SceneParts& parts, const MainMenu& menu, eng::GameObject* gameOver);

}  // namespace cumulo::content
