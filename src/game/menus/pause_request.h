#pragma once
// The one writer of the engine's time scale. A run is frozen while a pause is
// requested (the pause panel, then its resume countdown) and runs again when
// the request is let go: at the end of the countdown, or when the run is left
// for the main menu or a replay starts or stops. Nothing else touches the
// time scale, so a panel cannot leave the game frozen on its own.
namespace cumulo {

void requestPause();
void releasePause();
bool pauseRequested();

}  // namespace cumulo
