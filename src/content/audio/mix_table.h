// How the game's clips are mixed: music level, each effect's gain and how many
// copies of it may sound at once. One table, used by the window, the browser
// and the headless --audio-out alike.
#pragma once

#include "engine/soft_mixer.h"

namespace cumulo::content {

eng::MixSettings mixSettings(int sampleRate = 44100);

}  // namespace cumulo::content
