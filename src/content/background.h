#pragma once
#include "content/builders.h"

namespace cumulo::content {

// "Camaras13" with the sky, the scrolling tiles and the time of day.
void buildBackground(SceneParts& parts);

// What the settings lend the other screens.
struct Settings {
    eng::GameObject* panel = nullptr;  // "PanelConfiguracion"
    eng::GameObject* frame = nullptr;  // its card, "PanelConfiguracionMarco"
};
// The music controller and the settings panel with the audio switches.
Settings buildSettings(SceneParts& parts);
// Makes `control` open the settings.
void opensSettings(eng::GameObject* control, const Settings& settings);
// Both, for the settings built without the rest of the scene: they open from
// the control "BotonConfiguracion" under parts.panelInicio, if there is one,
// and the panel is left in parts.panelConfiguracion.
void buildAudio(SceneParts& parts);

}  // namespace cumulo::content
