#pragma once
#include <cstdint>

namespace cumulo {

// Live audio switches and the action thresholds, for the whole process.
struct ConfigEstatic {
    static inline std::int32_t accionesEvaluar = 15;
    static inline std::int32_t accionesMostrarAds = 23;
    static inline bool isSonido = true;
    static inline bool ismusica = true;
};

}  // namespace cumulo
