#pragma once
#include <cstdint>

namespace cumulo {

// What a fresh process holds, written once for the fields and for RestoreInitial.
struct ConfigEstaticInitial {
    std::int32_t accionesEvaluar = 15;
    std::int32_t accionesMostrarAds = 23;
    bool isSonido = true;
    bool ismusica = true;
};

// Live audio switches and the action thresholds, for the whole process.
struct ConfigEstatic {
    using Initial = ConfigEstaticInitial;

    static inline std::int32_t accionesEvaluar = Initial{}.accionesEvaluar;
    static inline std::int32_t accionesMostrarAds = Initial{}.accionesMostrarAds;
    static inline bool isSonido = Initial{}.isSonido;
    static inline bool ismusica = Initial{}.ismusica;

    static void RestoreInitial() {
        constexpr Initial i;
        accionesEvaluar = i.accionesEvaluar;
        accionesMostrarAds = i.accionesMostrarAds;
        isSonido = i.isSonido;
        ismusica = i.ismusica;
    }
};

}  // namespace cumulo
