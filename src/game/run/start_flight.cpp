/*
 * Plays the lead-in of a run: while the run is marked as playing but nothing tagged GameJugando is
 * found, the menu's character is hidden and the selected figure glides from desde to hasta. The
 * state is worked out afresh each frame, so the figures hide once the tagged object turns up.
 */
#include "game/run/start_flight.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

void StartFlight::onFrame() {
    eng::Engine& e = eng::engine();
    bool leadIn = game().partidaActual.jugando && !e.scene().findWithTag("GameJugando");
    if (leadIn && !volando_) inicio_ = e.time().time;
    volando_ = leadIn;
    if (eng::GameObject* m = personajeMenu.get()) m->setActive(!volando_);
    bool dos = game().saveLoad.datos->playerSelect == 2;
    eng::GameObject* f1 = figura1.get();
    eng::GameObject* f2 = figura2.get();
    if (f1) f1->setActive(volando_ && !dos);
    if (f2) f2->setActive(volando_ && dos);
    if (!volando_) return;
    // Held at 1 after duracion, so the figure waits at hasta if the world comes late.
    float t = std::clamp(static_cast<float>((e.time().time - inicio_) / duracion), 0.0f, 1.0f);
    float k = t * t * (3 - 2 * t);  // eases in and out
    // A small hop first, then the glide down, as if the climb started.
    float hop = -40.0f * std::sin(t * 3.14159265f);
    // With the default points, t = 0.5 gives k = 0.5 and y = 625 + 174 - 40 = 759.
    eng::Vec2 p{desde.x + (hasta.x - desde.x) * k, desde.y + (hasta.y - desde.y) * k + hop};
    float s = 1.0f + (escalaFinal - 1.0f) * k;
    for (eng::GameObject* f : {f1, f2}) {
        if (!f) continue;
        f->setPosition({p.x, p.y, 0});
        f->setLocalScale({s, s});
    }
}

}  // namespace cumulo
