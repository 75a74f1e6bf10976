#pragma once
#include <cstdint>

namespace cumulo {

// State of the current run, for the whole process.
struct PartidaActual {
    static inline float velocidadVuelo = 6.2f;
    static inline std::int32_t velocidadHorizontal = 50;
    static inline bool left = false;
    static inline std::int32_t coins = 0;
    static inline float timeItemBadMin = 1.5f;
    static inline float timeItemBadMax = 4.0f;
    static inline bool poderActivo = false;
    static inline std::int32_t recorridoActual = 0;
    static inline float velocidadPoder = 5.2f;
    static inline std::int32_t velocidadPoderH = 20;
    static inline bool conVida = true;
    static inline bool jugando = false;
    static inline bool isNoche = false;
    static inline bool enVideo = false;
    static inline bool isJefe = false;

    // Climbing speed for this frame, world units per second.
    static float getSpeedY();
    // Back to the start of a run; the time of day carries over.
    static void ResetGame();
    // The process-start values (tests and a fresh console session).
    static void RestoreInitial();
};

}  // namespace cumulo
