#include "content/main_menu.h"

namespace cumulo::content {

void buildMainMenu(SceneParts& parts) {
    const Maker& m = parts.make;
    parts.panelInicio = panel(m, parts.canvas, "PanelInicio", {360, 640}, {720, 1280}, false, "");
    image(m, parts.panelInicio, "Titulo", {360, 300}, {600, 225}, "title");
    button(m, parts.panelInicio, "BotonJugar", {360, 760}, {420, 130}, "button_green", "Play", "icon_play");
    button(m, parts.panelInicio, "BotonConfiguracion", {620, 1180}, {120, 120}, "button_round", "", "icon_settings");
}

}  // namespace cumulo::content
