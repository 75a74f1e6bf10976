/*
 * Clears the current run's `enVideo` flag when the behaviour is deactivated.
 */
#include "game/rewards/desativar_video_enable.h"

#include "game/game_state.h"

namespace cumulo {

void DesativarVideoEnable::onDeactivated() { game().partidaActual.enVideo = false; }

}  // namespace cumulo
