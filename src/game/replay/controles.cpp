/*
 * Connects the daily run, the replay and the ghost to their on-screen controls. The buttons hand
 * over to PlayInicio, Repeticiones and AjustesFantasma, which hold the shared state, and the
 * starting controls refuse to act during a run or a replay. The ghost reads that same state each
 * frame and places itself between two recorded samples of the best run.
 */
#include "game/replay/controles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/replay/diario.h"
#include "game/replay/repeticion.h"
#include "game/replay/streams.h"
#include "game/run/partida_actual.h"
#include "game/run/play_inicio.h"
#include "game/save/save_load.h"

namespace cumulo {

void JugarDiario::onTapped() {
    if (PartidaActual::jugando || Repeticiones::reproduciendo()) return;
    PlayInicio* p = play ? play->get<PlayInicio>() : nullptr;
    // Checked before the seed is forced, so a missing play control leaves no daily seed waiting
    // for some other run.
    if (!p) return;
    SemillaPartida::Forzar(HistorialDiario::SemillaDeHoy());
    SemillaPartida::MarcarDiaria(true);
    if (cerrar) cerrar->setActive(false);
    // Comes last: the forced seed and the daily mark must be in place when the run starts.
    p->onTapped();
}

void TarjetaDiaria::onActivated() {
    if (auto* l = mejor.get()) l->text = std::to_string(HistorialDiario::MejorDeHoy());
    if (auto* l = racha.get()) l->text = std::to_string(HistorialDiario::Racha());
    if (auto* l = fecha.get()) {
        auto c = eng::DateTime::Now().civil();
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
        l->text = buf;
    }
}

void AtrasDiario::onFrame() {
    if (!eng::input().getKeyDown(eng::Key::Back) || PartidaActual::jugando) return;
    gameObject()->setActive(false);
    if (salir) salir->setActive(false);
}

void VerRepeticion::onTapped() {
    if (PartidaActual::jugando || Repeticiones::reproduciendo()) return;
    // The run this card shows (also one just watched), else the last one saved.
    replay::Repeticion r;
    std::string why;
    if (const replay::Repeticion* shown = Repeticiones::enTarjeta()) {
        r = *shown;
    } else if (!replay::readFile(SaveLoad::pathOf(Repeticiones::kUltima), r, why)) {
        eng::debugLog("replay: " + why);
        return;
    }
    // Closed before playback is tried, so the card stays closed even if Reproducir refuses the
    // recording.
    if (panelDesativar) panelDesativar->setActive(false);
    if (!Repeticiones::Reproducir(r, why)) eng::debugLog("replay: " + why);
}

void AvisoRepeticion::onFrame() {
    if (eng::GameObject* a = aviso.get()) a->setActive(Repeticiones::reproduciendo());
}

void BotonFantasma::onActivated() { Mostrar(); }

void BotonFantasma::onTapped() {
    AjustesFantasma::Cambiar(!AjustesFantasma::activo());
    Mostrar();
}

void BotonFantasma::Mostrar() {
    bool on = AjustesFantasma::activo();
    if (con) con->setActive(on);
    if (sin) sin->setActive(!on);
}

void Fantasma::Ocultar() {
    // Only the sprite is hidden; the object stays active so that onFrame can bring it back.
    if (auto* s = gameObject()->get<eng::Sprite>()) s->visible = false;
    if (marcador) marcador->setActive(false);
}

void Fantasma::onDeactivated() {
    // The marker is an object of its own and would stay on screen after the ghost is switched off.
    if (marcador) marcador->setActive(false);
}

void Fantasma::onFrame() {
    const replay::Repeticion* best = Repeticiones::mejor();
    if (!AjustesFantasma::activo() || Repeticiones::reproduciendo() || !Repeticiones::grabando() || !best ||
        best->ghost.empty()) {
        Ocultar();
        return;
    }
    // Where the best run was at this frame of its own run; gone once it ended.
    double at = static_cast<double>(Repeticiones::frame()) / replay::kGhostEvery;
    // The whole part picks the sample and the rest is the way to the next one. With a sample every
    // 10 frames, frame 25 gives 2.5: halfway from sample 2 to sample 3.
    auto i = static_cast<std::size_t>(at);
    // Blending needs a following sample, so with 5 samples the last usable index is 3.
    if (i + 1 >= best->ghost.size()) {
        Ocultar();
        return;
    }
    float f = static_cast<float>(at - static_cast<double>(i));
    const replay::GhostSample &a = best->ghost[i], &b = best->ghost[i + 1];
    eng::Vec3 p{a.x + (b.x - a.x) * f, static_cast<float>(a.y + (b.y - a.y) * f), 0};
    gameObject()->setPosition(p);
    auto* s = gameObject()->get<eng::Sprite>();
    if (s) {
        s->sprite = best->playerSelect == 2 ? "player2" : "player1";
        s->visible = true;
        s->color.a = kAlpha;
    }
    eng::GameObject* m = marcador.get();
    if (!m) return;
    eng::Camera* cam = eng::engine().mainCamera();
    if (!cam) return;
    eng::Engine& e = eng::engine();
    eng::Vec2 ref = e.screenToReference(cam->worldToScreen({p.x, p.y}));
    // Reference y grows downwards: below 0 is past the top edge, above kRefHeight past the bottom.
    bool arriba = ref.y<0, abajo = ref.y> eng::Engine::kRefHeight;
    m->setActive(arriba || abajo);
    if (arriba || abajo) {
        float y = arriba ? margenArriba : eng::Engine::kRefHeight - margenAbajo;
        // Follows the ghost sideways but stays 80 units inside either edge, and keeps its own
        // depth.
        m->setPosition({std::clamp(ref.x, 80.0f, eng::Engine::kRefWidth - 80.0f), y, m->position().z});
    }
}

}  // namespace cumulo
