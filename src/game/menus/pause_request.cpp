/*
 * Pausing sets the time scale to 0 and releasing to 1; requests are not counted.
 */
#include "game/menus/pause_request.h"

#include "engine/engine.h"

namespace cumulo {

void requestPause() { eng::time().timeScale = 0; }
void releasePause() { eng::time().timeScale = 1; }
bool pauseRequested() { return eng::time().timeScale == 0.0f; }

}  // namespace cumulo
