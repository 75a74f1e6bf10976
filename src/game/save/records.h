#pragma once
// The three saved records. Each one's fields() lists every field once, in
// declaration order, which is also the member order in their files: the
// files, the console's state and `--dump-save` are all made from it. The
// initialisers are the defaults of a fresh record (first start, no files).
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <variant>

#include "engine/datetime.h"
#include "game/save/nrbf.h"

namespace cumulo {

// Adds to a saved counter (coins, hearts, powers, best distance), stopping at
// the largest value a 32-bit field holds instead of wrapping to a negative.
inline void SumarSaturado(std::int32_t& campo, std::int64_t cantidad) {
    std::int64_t v = static_cast<std::int64_t>(campo) + cantidad;
    campo = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

// One saved field of record R: its name (in the file and the console), its
// type in the file, and the member that holds it. The type follows from the
// member, so the two cannot disagree.
template <class R>
struct RecordField {
    using Member = std::variant<std::int32_t R::*, bool R::*, eng::DateTime R::*>;

    constexpr RecordField(std::string_view n, std::int32_t R::*m)
        : name(n), type(nrbf::Primitive::Int32), member(m) {}
    constexpr RecordField(std::string_view n, bool R::*m) : name(n), type(nrbf::Primitive::Boolean), member(m) {}
    constexpr RecordField(std::string_view n, eng::DateTime R::*m)
        : name(n), type(nrbf::Primitive::DateTime), member(m) {}

    std::string_view name;
    nrbf::Primitive type;
    Member member;
};

// Progress and inventory.
struct Datos {
    std::int32_t record = 0;        // best distance, whole world units
    std::int32_t coin = 1000;       // coins owned
    std::int32_t corazon = 5;       // hearts, one per paid revival
    std::int32_t poder = 5;         // banked power-up charges
    std::int32_t playerSelect = 1;  // chosen character, 1 or 2
    bool player2Unlock = false;     // second character bought
    bool hasJugado = false;         // instructions panel confirmed

    static const auto& fields() {
        static const std::array<RecordField<Datos>, 7> table{{
            {"record", &Datos::record},
            {"coin", &Datos::coin},
            {"corazon", &Datos::corazon},
            {"poder", &Datos::poder},
            {"playerSelect", &Datos::playerSelect},
            {"player2Unlock", &Datos::player2Unlock},
            {"hasJugado", &Datos::hasJugado},
        }};
        return table;
    }

    friend bool operator==(const Datos&, const Datos&) = default;
};

// Dates of the last once-a-day rewards. A fresh record reads the clock once
// per field, in declaration order, and sets each a day back, so every daily
// reward is available at once.
struct FechasActividad {
    eng::DateTime facebook = eng::DateTime::Now().AddDays(-1);
    eng::DateTime youtube = eng::DateTime::Now().AddDays(-1);
    eng::DateTime corazonByVideo = eng::DateTime::Now().AddDays(-1);

    static const auto& fields() {
        static const std::array<RecordField<FechasActividad>, 3> table{{
            {"facebook", &FechasActividad::facebook},
            {"youtube", &FechasActividad::youtube},
            {"corazonByVideo", &FechasActividad::corazonByVideo},
        }};
        return table;
    }

    friend bool operator==(const FechasActividad&, const FechasActividad&) = default;
};

// Rating prompt and interstitial counters, saved music and sound switches.
struct Evaluador {
    std::int32_t acciones = 0;
    bool evaluo = false;
    std::int32_t accionesForAds = 0;
    bool isMusica = true;
    bool isSonido = true;

    static const auto& fields() {
        static const std::array<RecordField<Evaluador>, 5> table{{
            {"acciones", &Evaluador::acciones},
            {"evaluo", &Evaluador::evaluo},
            {"accionesForAds", &Evaluador::accionesForAds},
            {"isMusica", &Evaluador::isMusica},
            {"isSonido", &Evaluador::isSonido},
        }};
        return table;
    }

    friend bool operator==(const Evaluador&, const Evaluador&) = default;
};

}  // namespace cumulo
