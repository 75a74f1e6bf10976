#pragma once
#include "content/world_templates.h"

namespace cumulo {
class ActivarDesativar;
class ControlTap;
}  // namespace cumulo

namespace cumulo::content {

// The game-world template and the objects in it the menus and the replay
// controls add to.
struct GameWorld {
    eng::TemplatePtr world;  // root tagged "GameJugando"
    eng::GameObject* root = nullptr;
    eng::GameObject* player = nullptr;   // "PlayerJugador1"
    eng::GameObject* backKey = nullptr;  // "ControlAtras": the run's back key goes here
};

// The game-world template: the character, its powers, the generators, the
// distance counter.
GameWorld buildGameWorld(const WorldTemplates& t);

// What the in-run interface lends the other screens.
struct RunScreens {
    eng::GameObject* fondoEfecto = nullptr;  // the main menu's background effect
    eng::GameObject* hud = nullptr;          // "InterfazJugando", hidden in menus
    eng::GameObject* pauseButton = nullptr;  // "ImagePause"
    eng::GameObject* deathMenu = nullptr;    // "MenuPerdio"
    eng::GameObject* videoButton = nullptr;  // "BotonVideoRevivir": does nothing until the rewards wire it
    eng::GameObject* videoReward = nullptr;  // "PremioRevivir": revives with the bonus when shown
    eng::GameObject* gameOver = nullptr;     // "PanelGameOver"
    eng::GameObject* homeButton = nullptr;   // "BotonInicio"
    eng::GameObject* againButton = nullptr;  // "BotonOtraVez"
    ActivarDesativar* home = nullptr;        // hides the card; `activar` is the main menu
    ActivarDesativar* again = nullptr;       // the same for "BotonOtraVez"
    ControlTap* againTap = nullptr;          // taps `objetivo` (the play control) first
    eng::GameObject* heartShop = nullptr;    // "PanelComprarCorazones"
};

// The in-run interface, the death menu, the game-over panel and the
// heart-buying menu. The templates give the revival its effect; without
// one among them a plain one is made here.
RunScreens buildRunUi(SceneParts& parts, const WorldTemplates& t);

}  // namespace cumulo::content
