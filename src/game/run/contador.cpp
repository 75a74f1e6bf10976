/*
 * Each frame the height of `ubicacion` becomes the run's `recorridoActual`, the value getSpeedY
 * uses to pick the climbing speed.
 */
#include "game/run/contador.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/game_state.h"
#include "game/run/partida_actual.h"

namespace cumulo {

int Contador::Distancia(float y) {
    if (std::isnan(y)) return 2;
    // Truncation toward zero; an absurd height saturates instead of overflowing.
    double d = std::trunc(static_cast<double>(y)) + 2.0;
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // Both limits are tested in double before the cast, because casting an out-of-range double to
    // int is undefined. In range, 7.9 gives 7 + 2 = 9.
    if (d <= kMin) return std::numeric_limits<std::int32_t>::min();
    if (d >= kMax) return std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(d);
}

void Contador::onFrame() {
    if (!ubicacion) return;
    game().partidaActual.recorridoActual = Distancia(ubicacion->position().y);
}

}  // namespace cumulo
