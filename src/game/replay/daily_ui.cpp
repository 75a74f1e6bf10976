#include "game/replay/daily_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/replay/daily.h"
#include "game/replay/ghost_settings.h"
#include "game/replay/replays.h"
#include "game/replay/streams.h"
#include "game/run/partida_actual.h"
#include "game/run/play_inicio.h"
#include "game/save/save_load.h"

namespace cumulo {

void PlayDaily::onTapped() {
    if (PartidaActual::jugando || Replays::reproduciendo()) return;
    PlayInicio* p = play ? play->get<PlayInicio>() : nullptr;
    if (!p) return;
    RunSeed::Forzar(DailyHistory::SemillaDeHoy());
    RunSeed::MarcarDiaria(true);
    if (cerrar) cerrar->setActive(false);
    p->onTapped();
}

void DailyCard::onActivated() {
    if (auto* l = mejor.get()) l->text = std::to_string(DailyHistory::MejorDeHoy());
    if (auto* l = racha.get()) l->text = std::to_string(DailyHistory::Racha());
    if (auto* l = fecha.get()) {
        auto c = eng::DateTime::Now().civil();
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
        l->text = buf;
    }
}

void DailyBackKey::onFrame() {
    if (!eng::input().getKeyDown(eng::Key::Back) || PartidaActual::jugando) return;
    gameObject()->setActive(false);
    if (salir) salir->setActive(false);
}

void WatchReplay::onTapped() {
    if (PartidaActual::jugando || Replays::reproduciendo()) return;
    // The run this card shows (also one just watched), else the last one saved.
    replay::Recording r;
    std::string why;
    if (const replay::Recording* shown = Replays::enTarjeta()) {
        r = *shown;
    } else if (!replay::readFile(SaveLoad::pathOf(Replays::kUltima), r, why)) {
        eng::debugLog("replay: " + why);
        return;
    }
    if (panelDesativar) panelDesativar->setActive(false);
    if (!Replays::Reproducir(r, why)) eng::debugLog("replay: " + why);
}

void ReplayNotice::onFrame() {
    if (eng::GameObject* a = aviso.get()) a->setActive(Replays::reproduciendo());
}

void GhostButton::onActivated() { Mostrar(); }

void GhostButton::onTapped() {
    GhostSettings::Cambiar(!GhostSettings::activo());
    Mostrar();
}

void GhostButton::Mostrar() {
    bool on = GhostSettings::activo();
    if (con) con->setActive(on);
    if (sin) sin->setActive(!on);
}

void Ghost::Ocultar() {
    if (auto* s = gameObject()->get<eng::Sprite>()) s->visible = false;
    if (marcador) marcador->setActive(false);
}

void Ghost::onDeactivated() {
    if (marcador) marcador->setActive(false);
}

void Ghost::onFrame() {
    const replay::Recording* best = Replays::mejor();
    if (!GhostSettings::activo() || Replays::reproduciendo() || !Replays::grabando() || !best ||
        best->ghost.empty()) {
        Ocultar();
        return;
    }
    // Where the best run was at this frame of its own run; gone once it ended.
    double at = static_cast<double>(Replays::frame()) / replay::kGhostEvery;
    auto i = static_cast<std::size_t>(at);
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
    bool arriba = ref.y<0, abajo = ref.y> eng::Engine::kRefHeight;
    m->setActive(arriba || abajo);
    if (arriba || abajo) {
        float y = arriba ? margenArriba : eng::Engine::kRefHeight - margenAbajo;
        m->setPosition({std::clamp(ref.x, 80.0f, eng::Engine::kRefWidth - 80.0f), y, m->position().z});
    }
}

}  // namespace cumulo
