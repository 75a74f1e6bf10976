#include "game/rewards/premios.h"

#include "engine/datetime.h"
#include "game/game_state.h"
#include "game/rewards/abrir_url.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

void PremioEnable::onActivated() { Premio(); }

void PremioEnable::Premio() {
    if (corazon) SumarSaturado(game().saveLoad.datos->corazon, cantidad);
    if (poderes) SumarSaturado(game().saveLoad.datos->poder, cantidad);
    if (coins) SumarSaturado(game().saveLoad.datos->coin, cantidad);
    if (fechaCorazon) game().saveLoad.fechasActividad->corazonByVideo = eng::DateTime::Now();
    game().saveLoad.SaveDataFechas();
    game().saveLoad.SaveDataG();
}

void PremioPorURL::onTapped() {
    if (game().partidaActual.jugando) return;
    AbrirDireccion(url);
    if (corazon) SumarSaturado(game().saveLoad.datos->corazon, cantidad);
    if (poderes) SumarSaturado(game().saveLoad.datos->poder, cantidad);
    if (coins) SumarSaturado(game().saveLoad.datos->coin, cantidad);
    ModificarUltimaFecha();
}

void PremioPorURL::ModificarUltimaFecha() {
    if (corazonFecha) game().saveLoad.fechasActividad->corazonByVideo = eng::DateTime::Now();
    if (youtubeFecha) game().saveLoad.fechasActividad->youtube = eng::DateTime::Now();
    if (faceboockFecha) game().saveLoad.fechasActividad->facebook = eng::DateTime::Now();
    game().saveLoad.SaveDataFechas();
    game().saveLoad.SaveDataG();
}

void OcultarByFechas::onFrame() {
    eng::DateTime* fecha = nullptr;
    switch (validar) {
        case 1:
            fecha = &game().saveLoad.fechasActividad->facebook;
            break;
        case 2:
            fecha = &game().saveLoad.fechasActividad->youtube;
            break;
        case 3:
            fecha = &game().saveLoad.fechasActividad->corazonByVideo;
            break;
        default:
            return;
    }
    const eng::DateTime now = eng::DateTime::Now();
    // A date more than a day ahead was taken under a wrong clock (or one
    // that went back since): it locks the prize only until the next local
    // day from now, not until that date comes. Stored as now, so the next
    // launch sees the same.
    if (fecha->ticks() - now.ticks() > eng::DateTime::TicksPerDay) {
        *fecha = now;
        game().saveLoad.SaveDataFechas();
    }
    if (fecha->localDay() >= now.localDay()) gameObject()->setActive(false);
}

}  // namespace cumulo
