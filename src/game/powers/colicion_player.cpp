/*
 * Turns contact with an object tagged ActivarPoder into a power: one is picked at random when none
 * runs, otherwise the item adds a charge to the saved record. Either way the item is destroyed and
 * the effect objects are shown, with a timed call to hide them.
 */
#include "game/powers/colicion_player.h"

#include "engine/random.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

void ColicionPlayer::onContact(eng::GameObject& other) {
    if (other.tag != "ActivarPoder") return;
    // This class only reads poderActivo; it does not set it when it starts a power.
    if (game().partidaActual.poderActivo) {
        // Banked; it reaches the file with the next save of the record.
        SumarSaturado(game().saveLoad.datos->poder, 1);
    } else {
        switch (eng::Random::range(1, 4)) {
            case 1:
                if (rocket) rocket->setActive(true);
                break;
            case 2:
                if (buble) buble->setActive(true);
                break;
            case 3:
                if (miniRocket) miniRocket->setActive(true);
                break;
            default:
                break;
        }
    }
    other.destroy();
    if (Efect) Efect->setActive(true);
    if (Limpiador) Limpiador->setActive(true);
    invoke(&ColicionPlayer::DesativarEfect, 1.0f, "DesativarEfect");
}

void ColicionPlayer::DesativarEfect() {
    if (Efect) Efect->setActive(false);
    if (Limpiador) Limpiador->setActive(false);
}

}  // namespace cumulo
