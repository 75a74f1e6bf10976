/*
 * Turns contact with a "Malo" object into a death: the explosion plays, the character and the
 * pause button are hidden, the hazard is destroyed and `conVida` is cleared. The death menu
 * follows after `kMenuDelay`.
 */
#include "game/run/perder.h"

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/find.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void Perder::onCreated() {
    // This search also finds inactive objects, so the menu can be hidden at this point and still
    // be reached later.
    menuPerdio = FindInActiveObjectByName("MenuPerdio");
    buttonPausa = FindInActiveObjectByName("ImagePause");
}

void Perder::onContact(eng::GameObject& other) {
    if (other.tag != "Malo" || game().partidaActual.poderActivo) return;
    if (Esplocion) {
        eng::GameObject* fx = eng::scene().instantiate(*Esplocion, gameObject()->position());
        fx->destroy(kExplosionLife);
    }
    if (Player) Player->setActive(false);
    if (buttonPausa) buttonPausa->setActive(false);
    other.destroy();
    game().partidaActual.conVida = false;
    // Felt in the hands too, where the pad has a motor (a replay shakes nothing).
    if (!game().replay.playing()) eng::engine().platform().rumble(kRumbleStrength, kRumbleMilliseconds);
    invoke(&Perder::ShowMenuPerder, kMenuDelay, "ShowMenuPerder");
}

void Perder::ShowMenuPerder() {
    if (menuPerdio) menuPerdio->setActive(true);
}

}  // namespace cumulo
