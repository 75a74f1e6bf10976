#pragma once
#include <cstdint>

namespace cumulo {

// State of the current run; one of the game state's parts
// (`game().partidaActual`, game/game_state.h).
struct PartidaActual {
    float velocidadVuelo = 6.2f;
    std::int32_t velocidadHorizontal = 50;
    bool left = false;
    std::int32_t coins = 0;
    float timeItemBadMin = 1.5f;
    float timeItemBadMax = 4.0f;
    bool poderActivo = false;
    std::int32_t recorridoActual = 0;
    float velocidadPoder = 5.2f;
    std::int32_t velocidadPoderH = 20;
    bool conVida = true;
    bool jugando = false;
    bool isNoche = false;
    bool enVideo = false;
    bool isJefe = false;
    // Of `coins`, those already added to the saved coins before the run's
    // end (bankRunCoins); the end adds the rest. Not one of the run's fields
    // on show: it only keeps a coin from being counted twice.
    std::int32_t coinsBanked = 0;

    // Climbing speed for this frame, world units per second.
    float getSpeedY() const;
    // Back to the start of a run, playing; the time of day carries over.
    void ResetGame();
    // The values of a fresh game state.
    void RestoreInitial() { *this = PartidaActual{}; }
};

}  // namespace cumulo
