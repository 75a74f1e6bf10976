/*
 * Switches a zone on at activation and off again by a timed call; without a zone it does nothing.
 */
#include "game/powers/limpiador.h"

namespace cumulo {

void Limpiador::onActivated() {
    if (!limpiador) return;
    limpiador->setActive(true);
    invoke(&Limpiador::limpiar, kDuracion, "limpiar");
}

void Limpiador::limpiar() {
    if (limpiador) limpiador->setActive(false);
}

}  // namespace cumulo
