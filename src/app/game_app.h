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
// Starts the game in an engine whose platform is set (every build, the browser's too).
void startGame(eng::Engine& engine, const Options& o, const std::string& language, const std::string& dataDir);
int runWindowed(const Options& o);

}  // namespace app
