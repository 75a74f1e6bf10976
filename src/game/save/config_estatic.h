#pragma once
#include <cstdint>

namespace cumulo {

// Live audio switches and the action thresholds; one of the game state's
// parts (`game().configEstatic`, game/game_state.h).
struct ConfigEstatic {
    std::int32_t accionesEvaluar = 15;
    std::int32_t accionesMostrarAds = 23;
    bool isSonido = true;
    bool ismusica = true;
};

}  // namespace cumulo
