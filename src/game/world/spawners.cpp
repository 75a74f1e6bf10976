/*
 * Fills the climb with coins, bad items, clouds, birds, power-ups and enemies while the character
 * is alive. Most generators are timer chains: a method spawns at its anchor, then invokes itself
 * again after a random delay, even when it spawned nothing, so the chain goes on. AlienGenerador
 * is driven by distance instead, and ItemBadCreate acts once at start. Random draws come from
 * streams of the run's seed, so adding, dropping or reordering a draw changes what a given seed
 * produces.
 */
#include "game/world/spawners.h"

#include "engine/engine.h"
#include "engine/random.h"
#include "game/game_state.h"
#include "game/hazards/enemigos.h"
#include "game/replay/replay_state.h"
#include "game/run/partida_actual.h"

namespace cumulo {

namespace {
float carril(eng::RandomStream& azar) { return kCarrilX[azar.range(1, 4) - 1]; }

// An empty template leaves no entry in spawnLog either, so the log lists just what is handed to
// instantiate().
void crear(const eng::TemplatePtr& t, eng::Vec3 at, eng::GameObject* parent) {
    if (!t) return;
    replayState().spawnLog.add(t->root()->name, at.x);
    eng::scene().instantiate(*t, at, 0, parent);
}
}  // namespace

// ---- coins -------------------------------------------------------------------

void CoinGenerador::onStart() {
    azar_ = replayState().runSeed.stream("CoinGenerador");
    GenerarCoin();
}

void CoinGenerador::GenerarCoin() {
    if (ubicacion && game().partidaActual.conVida) {
        // 5 to 49 coins in one lane; k starts at 1, so the first sits one kPaso above the anchor
        // and the last n steps above it.
        int n = azar_.range(5, 50);
        float x = carril(azar_);
        float y = ubicacion->position().y;
        for (int k = 1; k <= n; ++k) crear(coin, {x, y + kPaso * static_cast<float>(k), 0}, gameObject());
    }
    invoke(&CoinGenerador::GenerarCoin, azar_.range(0.5f, 3.0f), "GenerarCoin");
}

// ---- bad-item combinations ---------------------------------------------------

void CombGenerador::onStart() {
    azar_ = replayState().runSeed.stream("CombGenerador");
    invoke(&CombGenerador::GenerarCombBad, kPrimera, "GenerarCombBad");
}

void CombGenerador::GenerarCombBad() {
    if (ubicacion && game().partidaActual.conVida) {
        const eng::TemplatePtr* slots[] = {&item1, &item2, &item3, &item4, &item5};
        // Draws 1 to 6: a 6, or a number whose slot is empty, falls back to item6.
        int r = azar_.range(1, 7);
        const eng::TemplatePtr& elegido = (r <= 5 && *slots[r - 1]) ? *slots[r - 1] : item6;
        crear(elegido, {0, ubicacion->position().y, 0}, gameObject());
    }
    invoke(&CombGenerador::GenerarCombBad,
           azar_.range(game().partidaActual.timeItemBadMin, game().partidaActual.timeItemBadMax),
           "GenerarCombBad");
}

// ---- bad-item slot -----------------------------------------------------------

void ItemBadCreate::onStart() {
    // A reference, unlike the generators' own copies: each draw advances the shared stream, so
    // slots starting one after another don't all repeat the same number.
    eng::RandomStream& azar = replayState().runSeed.shared("ItemBadCreate");
    const eng::TemplatePtr* slots[] = {&item1, &item2, &item3, &item4, &item5, &item6, &item7};
    int r = azar.range(1, CantidadItem + 1);
    if (r >= 1 && r <= 7 && *slots[r - 1])
        InstancialItem(*slots[r - 1]);
    else if (item8)
        InstancialItem(item8);
}

void ItemBadCreate::InstancialItem(const eng::TemplatePtr& item) {
    if (!item1 || !game().partidaActual.conVida) return;
    crear(item, gameObject()->position(), gameObject());
}

// ---- clouds ------------------------------------------------------------------

void GeneradorNubes::onStart() {
    azar_ = replayState().runSeed.stream("GeneradorNubes");
    invoke(&GeneradorNubes::InstancialNubes, kPrimera, "InstancialNubes");
}

void GeneradorNubes::InstancialNubes() {
    if (nube && ubicacion && game().partidaActual.conVida) {
        float x = azar_.range(-kAncho, kAncho);
        crear(nube, {x, ubicacion->position().y, 0}, gameObject());
    }
    invoke(&GeneradorNubes::InstancialNubes, azar_.range(0.4f, 1.3f), "InstancialNubes");
}

// ---- birds -------------------------------------------------------------------

void BerdCreador::onStart() {
    azar_ = replayState().runSeed.stream("BerdCreador");
    invoke(&BerdCreador::GenerarAves, kPrimera, "GenerarAves");
}

void BerdCreador::GenerarAves() {
    if (game().partidaActual.conVida) {
        if (azar_.range(1, 3) == 1)
            GenerarAvesR();
        else
            GenerarAvesLeft();
    }
    invoke(&BerdCreador::GenerarAves, static_cast<float>(azar_.range(5, 10)), "GenerarAves");
}

void BerdCreador::GenerarAvesR() { Bandada(aves, ubicacion, kSeparacion); }
void BerdCreador::GenerarAvesLeft() { Bandada(avesLeft, ubicacionLeft, -kSeparacion); }

// Puts 1 to 3 birds in a row at one height. x moves before each spawn, so with the anchor at 10
// and a step of 2 they stand at 12, 14 and 16. The count is drawn before the anchor is checked, so
// a missing anchor still uses up that draw.
void BerdCreador::Bandada(const std::vector<eng::TemplatePtr>& lista, const eng::ObjRef& ancla, float paso) {
    int cantidad = azar_.range(1, 4);
    if (!ancla) return;
    eng::Vec3 a = ancla->position();
    float y = azar_.range(a.y - 1, a.y + 13);
    float x = a.x;
    for (int i = 0; i < cantidad; ++i) {
        int idx = azar_.range(0, 4);
        x += paso;
        // The lists must hold four birds; a shorter list simply leaves gaps.
        if (idx < static_cast<int>(lista.size())) crear(lista[idx], {x, y, 0}, gameObject());
    }
}

// ---- power-up items ----------------------------------------------------------

void PoderGenerador::onStart() {
    azar_ = replayState().runSeed.stream("PoderGenerador");
    invoke(&PoderGenerador::GenerarPoder, azar_.range(1.0f, 30.0f), "GenerarPoder");
}

void PoderGenerador::GenerarPoder() {
    if (ubicacion && game().partidaActual.conVida) {
        float x = carril(azar_);
        crear(ActivaPoder, {x, ubicacion->position().y, 0}, gameObject());
    }
    invoke(&PoderGenerador::GenerarPoder, azar_.range(20.0f, 100.0f), "GenerarPoder");
}

// ---- enemies -----------------------------------------------------------------

void AlienGenerador::onStart() {
    azar_ = replayState().runSeed.stream("AlienGenerador");
    cuandoMostrar = kPrimerUmbral;
}

void AlienGenerador::onFrame() {
    if (game().partidaActual.recorridoActual > cuandoMostrar) {
        invoke(&AlienGenerador::CrearAlien, kRetraso, "CrearAlien");
        // Raised at once, not when the enemy appears, so the frames during kRetraso don't each
        // queue another. A threshold of 1000 moves to between 1500 and 1599.
        cuandoMostrar += azar_.range(500, 600);
    }
}

void AlienGenerador::CrearAlien() {
    // Checked after the delay, since the character may have died during it; enemigo then stays
    // where it was.
    if (!game().partidaActual.conVida) return;
    int n = static_cast<int>(enemigos.size());
    if (enemigo >= 0 && enemigo < n && enemigos[enemigo]) {
        eng::GameObject* raiz = enemigos[enemigo]->root();
        // The copy inherits the tracked character from its template, whichever kind it is.
        if (auto* a = raiz->get<Alien>()) a->Player = player;
        if (auto* e = raiz->get<Enemigo>()) e->Player = player;
        if (ubicacion) crear(enemigos[enemigo], ubicacion->position(), gameObject());
    }
    // Goes through the list in order first, then at random once isAleatorio is set: with three
    // enemies and enemigo at 0, the picks are 0, 1, 2 and then draws of 0 to 2.
    if (isAleatorio) {
        enemigo = azar_.range(0, n);
    } else if (enemigo < n - 1) {
        enemigo = enemigo + 1;
    } else {
        isAleatorio = true;
        enemigo = azar_.range(0, n);
    }
}

}  // namespace cumulo
