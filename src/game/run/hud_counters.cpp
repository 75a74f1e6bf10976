/*
 * Turns saved totals and values of the current run into label text. Refrescar is the shared step:
 * it asks the derived class's Texto for the string and writes it to the label, or does nothing if
 * the object has none. Only the two distances go through FormatoMetros.
 */
#include "game/run/hud_counters.h"

#include "engine/components.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

std::string FormatoMetros(long long value) {
    bool negative = value < 0;
    // Negated as unsigned, because negating the lowest long long would overflow.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    // 42 becomes 00042M and -42 becomes -00042M; longer numbers are not cut.
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return (negative ? "-" : "") + digits + "M";
}

void CounterText::Refrescar() {
    // Looked up each time: the label may be added or replaced by the scene.
    if (auto* l = gameObject()->get<eng::TextLabel>()) l->text = Texto();
}

std::string GetCoin::Texto() const { return std::to_string(game().saveLoad.datos->coin); }
std::string GetCorazon::Texto() const { return std::to_string(game().saveLoad.datos->corazon); }
std::string GetPoderes::Texto() const { return std::to_string(game().saveLoad.datos->poder); }
std::string GetPointActual::Texto() const { return std::to_string(game().partidaActual.coins); }
std::string GetRecord::Texto() const { return FormatoMetros(game().saveLoad.datos->record); }
std::string GetRecorrido::Texto() const { return FormatoMetros(game().partidaActual.recorridoActual); }

}  // namespace cumulo
