#pragma once
#include <vector>

#include "content/background.h"
#include "content/main_menu.h"

namespace cumulo::content {

// Where a playback starts and where leaving one ends: `panels` closed, in
// this order, the pause button back and the main menu shown afresh.
void setReplayExit(const std::vector<eng::GameObject*>& panels, eng::GameObject* pauseButton,
                   eng::GameObject* mainMenu);
// The daily run's button on the main menu and its card over it (returned).
eng::GameObject* addDailyRun(SceneParts& parts, const MainMenu& menu);
// The control on the game-over card that watches the last run again.
void addWatchControl(SceneParts& parts, eng::GameObject* gameOver);
// The ghost switch, in a settings card grown by one row.
void addGhostSwitch(SceneParts& parts, const Settings& settings);
// The ghost in the world, its marker over the run and a replay's banner.
void addGhost(SceneParts& parts, eng::GameObject* hud, const GameWorld& world);

}  // namespace cumulo::content
