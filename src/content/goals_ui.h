#pragma once
#include "content/main_menu.h"

namespace cumulo::content {

struct GoalsScreens {
    eng::GameObject* missions = nullptr;      // "MissionsPanel"
    eng::GameObject* achievements = nullptr;  // "AchievementsPanel"
    eng::GameObject* stats = nullptr;         // "StatsPanel"
};

// The missions and achievements controls on each side of the character on
// the main menu, the cards they open, and the banner over the game-over card.
// Under the daily card, its stakes.
GoalsScreens addMissions(SceneParts& parts, const MainMenu& menu, eng::GameObject* gameOver,
                         eng::GameObject* dailyCard);

}  // namespace cumulo::content
