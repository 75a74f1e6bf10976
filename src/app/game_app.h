#pragma once
#include <string>

#include "app/options.h"

namespace app {

// Finds the asset folder: next to the binary, the installed data folder, or
// the source tree of a development build. Empty if none has the sprites.
std::string findAssets();

int runHeadless(const Options& o);
int runWindowed(const Options& o);

}  // namespace app
