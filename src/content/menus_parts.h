#pragma once
// The pieces of the menus, built by buildMainMenu in this order.
#include "content/builders.h"

namespace cumulo::content::menus {

// The not-enough-coins panel, shared by the shop, the heart menu and the unlock.
eng::GameObject* buildSinMonedas(SceneParts& parts);
// The coin shop "PanelTienda" (hidden).
eng::GameObject* buildTienda(SceneParts& parts, eng::GameObject* sinMonedas);
// The shop's heart items inside the run's heart-buying menu.
void addHeartItems(SceneParts& parts, eng::GameObject* sinMonedas);
// The character screen "PanelPersonajes" (hidden).
eng::GameObject* buildPersonajes(SceneParts& parts, eng::GameObject* sinMonedas);
// The chosen character inside the game-world template.
void addChosenCharacter(SceneParts& parts);
// Pause panel, leave-run question and countdown in the in-run interface;
// the pause button's behaviour and the run's back key.
void buildPause(SceneParts& parts);
// The game-over panel's back key and the leave-run control's way home.
void wireRunExits(SceneParts& parts, eng::GameObject* backSound);

// A shop item: a tappable card with its icon, amount and price.
eng::GameObject* shopItem(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 center,
                          const std::string& icon, int cantidad, int precio, bool vida, bool poder,
                          eng::GameObject* sinMonedas, eng::GameObject* mas);
// A small self-hiding "done" toast.
eng::GameObject* feedback(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 center);
// Finds an object by name among what is built so far (panels are usually hidden).
eng::GameObject* named(SceneParts& parts, const std::string& name);

}  // namespace cumulo::content::menus
