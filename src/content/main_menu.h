#pragma once
#include "content/game_world.h"

namespace cumulo {
class Atras;
class PlayInicio;
}  // namespace cumulo

namespace cumulo::content {

// What the main menu lends the other screens.
struct MainMenu {
    eng::GameObject* panel = nullptr;             // "PanelInicio"
    eng::GameObject* playButton = nullptr;        // "BotonJugar"
    PlayInicio* play = nullptr;                   // its world and background effect are set by buildScene
    eng::GameObject* shopButton = nullptr;        // "BotonTienda"
    eng::GameObject* charactersButton = nullptr;  // "BotonPersonajes"
    eng::GameObject* settingsButton = nullptr;    // "BotonConfiguracion": opens nothing until wired
    eng::GameObject* sinMonedas = nullptr;        // "PanelSinMonedas"
    eng::GameObject* coinShop = nullptr;          // "PanelTienda"
    eng::GameObject* characters = nullptr;        // "PanelPersonajes"
    eng::GameObject* exitPanel = nullptr;         // "PanelSalir"
    eng::GameObject* intro = nullptr;             // "PanelIntro"
    eng::GameObject* backSound = nullptr;         // "SonidoAtras"
    // The back key; the panels of later screens (settings, rating prompt) are
    // handed to it by buildScene.
    Atras* backKey = nullptr;
};

// The main menu "PanelInicio" and its sub-panels. Its shop also sells hearts
// in the run's heart-buying menu, whose back key it handles.
MainMenu buildMainMenu(SceneParts& parts, eng::GameObject* heartShop);

namespace menus {

// The pause panel, the leave-run question and the countdown in the in-run
// interface.
struct PauseMenu {
    eng::GameObject* panel = nullptr;      // "PanelMenuP"
    eng::GameObject* confirm = nullptr;    // "PanelConfirmarSalir"
    eng::GameObject* leave = nullptr;      // "BotonConfirmarSalir": its way home comes with wireRunExits
    eng::GameObject* countdown = nullptr;  // "ImageContador"
};
// Also gives the pause button its behaviour and the world its run's back key.
PauseMenu buildPause(SceneParts& parts, const RunScreens& run, const GameWorld& world);
// The game-over panel's back key and the leave-run control's way home.
void wireRunExits(const RunScreens& run, const PauseMenu& pause, const MainMenu& menu);
// The chosen character's looks on the world's character.
void addChosenCharacter(const GameWorld& world);

}  // namespace menus

}  // namespace cumulo::content
