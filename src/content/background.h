#pragma once
#include "content/builders.h"

namespace cumulo::content {

// "Camaras13" with the sky, the scrolling tiles and the time of day.
void buildBackground(SceneParts& parts);
// The music controller and the settings panel with the audio switches.
void buildAudio(SceneParts& parts);

}  // namespace cumulo::content
