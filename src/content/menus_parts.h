#pragma once
// The pieces of the main menu's dialogs, built by buildMainMenu in this order.
#include "content/builders.h"

namespace cumulo::content::menus {

// The not-enough-coins panel, shared by the shop, the heart menu and the unlock.
eng::GameObject* buildSinMonedas(SceneParts& parts);
// The coin shop "PanelTienda" (hidden).
eng::GameObject* buildTienda(SceneParts& parts, eng::GameObject* sinMonedas);
// The shop's heart items inside the run's heart-buying menu.
void addHeartItems(SceneParts& parts, eng::GameObject* heartShop, eng::GameObject* sinMonedas);
// The character screen "PanelPersonajes" (hidden).
eng::GameObject* buildPersonajes(SceneParts& parts, eng::GameObject* sinMonedas);

// A small self-hiding "done" toast.
eng::GameObject* feedback(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 center);

}  // namespace cumulo::content::menus
