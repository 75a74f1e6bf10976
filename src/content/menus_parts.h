#pragma once
// The pieces of the main menu's dialogs, built by buildMainMenu in this order.
#include "content/builders.h"

namespace cumulo::content::menus {

// The not-enough-coins panel, shared by the shop, the heart menu and the
// unlock, and the two labels whoever opens it fills in.
struct SinMonedas {
    eng::GameObject* panel = nullptr;  // "PanelSinMonedas"
    eng::TextLabel* precio = nullptr;  // "SinMonedasPrecioTexto": the price
    eng::TextLabel* falta = nullptr;   // "SinMonedasFalta": the coins missing
};
SinMonedas buildSinMonedas(SceneParts& parts);
// The coin shop "PanelTienda" (hidden).
eng::GameObject* buildTienda(SceneParts& parts, const SinMonedas& sinMonedas);
// The shop's heart items inside the run's heart-buying menu.
void addHeartItems(SceneParts& parts, eng::GameObject* heartShop, const SinMonedas& sinMonedas);
// The character screen "PanelPersonajes" (hidden).
eng::GameObject* buildPersonajes(SceneParts& parts, const SinMonedas& sinMonedas);

// A small self-hiding "done" toast.
eng::GameObject* feedback(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 center);

}  // namespace cumulo::content::menus
