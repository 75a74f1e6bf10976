#include "game/rewards/desativar_video_enable.h"

namespace cumulo {

void DesativarVideoEnable::onDeactivated() { PartidaActual::enVideo = false; }

}  // namespace cumulo
