#pragma once
#include <string>

#include "app/options.h"
#include "app/session.h"

namespace eng {
class Engine;
}

namespace app {

// Finds the asset folder: next to the binary, the installed data folder, or
// the source tree of a development build. Empty if none has the sprites.
std::string findAssets();

// What a player's host (the window, the page) takes from its options: the
// adverts, the seed (the time of day unless given), the language (the
// device's unless given) and the debug log on standard error. The assets,
// the data folder and the clock are the host's.
SessionSetup playerSetup(const Options& o, const std::string& deviceLanguage);

int runHeadless(const Options& o);
// Every host (the browser too) runs the game in an app::Session (app/session.h).
int runWindowed(const Options& o);

}  // namespace app
