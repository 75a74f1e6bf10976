#include "game/rewards/premios.h"

#include "engine/datetime.h"
#include "game/rewards/abrir_url.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

void PremioEnable::onActivated() { Premio(); }

void PremioEnable::Premio() {
    if (corazon) SumarSaturado(SaveLoad::datos->corazon, cantidad);
    if (poderes) SumarSaturado(SaveLoad::datos->poder, cantidad);
    if (coins) SumarSaturado(SaveLoad::datos->coin, cantidad);
    if (fechaCorazon) SaveLoad::fechasActividad->corazonByVideo = eng::DateTime::Now();
    SaveLoad::SaveDataFechas();
    SaveLoad::SaveDataG();
}

void PremioPorURL::onTapped() {
    if (PartidaActual::jugando) return;
    AbrirDireccion(url);
    if (corazon) SumarSaturado(SaveLoad::datos->corazon, cantidad);
    if (poderes) SumarSaturado(SaveLoad::datos->poder, cantidad);
    if (coins) SumarSaturado(SaveLoad::datos->coin, cantidad);
    ModificarUltimaFecha();
}

void PremioPorURL::ModificarUltimaFecha() {
    if (corazonFecha) SaveLoad::fechasActividad->corazonByVideo = eng::DateTime::Now();
    if (youtubeFecha) SaveLoad::fechasActividad->youtube = eng::DateTime::Now();
    if (faceboockFecha) SaveLoad::fechasActividad->facebook = eng::DateTime::Now();
    SaveLoad::SaveDataFechas();
    SaveLoad::SaveDataG();
}

void OcultarByFechas::onFrame() {
    eng::DateTime fecha;
    switch (validar) {
        case 1:
            fecha = SaveLoad::fechasActividad->facebook;
            break;
        case 2:
            fecha = SaveLoad::fechasActividad->youtube;
            break;
        case 3:
            fecha = SaveLoad::fechasActividad->corazonByVideo;
            break;
        default:
            return;
    }
    if (fecha.localDay() >= eng::DateTime::Now().localDay()) gameObject()->setActive(false);
}

}  // namespace cumulo
