#include "game/run/partida_actual.h"

namespace cumulo {

namespace {
struct Band {
    std::int32_t upTo;  // inclusive upper end of the band
    float increment;
};
// Not monotonic on purpose: the climb eases off after 2000 before rising again.
constexpr Band kBands[] = {
    {100, 0.0f},  {200, 0.5f},  {300, 0.6f},  {500, 1.0f},  {800, 2.0f},  {1000, 2.5f}, {1200, 3.0f},
    {1500, 3.4f}, {2000, 3.8f}, {2300, 3.0f}, {2500, 3.5f}, {2800, 3.7f}, {3200, 4.0f}, {3800, 4.3f},
    {4200, 4.8f}, {5000, 5.0f}, {6000, 5.5f}, {7000, 6.0f}, {8000, 6.5f}, {9000, 7.0f},
};
}  // namespace

float PartidaActual::getSpeedY() const {
    if (poderActivo) return velocidadPoder;
    float inc = 7.5f;
    for (const Band& b : kBands) {
        if (recorridoActual <= b.upTo) {
            inc = b.increment;
            break;
        }
    }
    return velocidadVuelo + inc;
}

void PartidaActual::ResetGame() {
    const bool noche = isNoche;
    *this = PartidaActual{};
    isNoche = noche;
    jugando = true;
}

}  // namespace cumulo
