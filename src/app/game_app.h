#pragma once
#include <string>

#include "app/options.h"

namespace eng {
class Engine;
}

namespace app {

// Finds the asset folder: next to the binary, the installed data folder, or
// the source tree of a development build. Empty if none has the sprites.
std::string findAssets();

int runHeadless(const Options& o);
// Every build (the browser's too) starts the game with app::startSession (app/session.h).
int runWindowed(const Options& o);

}  // namespace app
