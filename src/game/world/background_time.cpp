/*
 * Switches the backdrop between evening and night on timers, picks a random sprite for an object,
 * and passes time-of-day triggers on to the sky's layers. Each switch fires an animator trigger
 * and schedules the opposite one, so the two keep alternating. Sky polls its animator's list of
 * fired triggers every frame, so CambioTiempo needs no link to the layers. A snapshot holds the
 * look, the time left and the random stream, which restore() turns back into a running schedule.
 */
#include "game/world/background_time.h"

#include <algorithm>
#include <cstdint>

#include "engine/engine.h"
#include "engine/random.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void CambioTiempo::onStart() {
    // Whatever the scene left here, only an active "Camaras13" drives the looks.
    eng::GameObject* camaras = eng::scene().find("Camaras13");
    _animator = eng::CompRef<eng::Animator>(camaras ? camaras->get<eng::Animator>() : nullptr);
    azar_.seed(eng::Random::next64());
    // The integer draw leaves out 90, so the first switch comes after 60 to 89 seconds.
    float delay = static_cast<float>(azar_.range(60, 90));
    if (game().partidaActual.isNoche) look_ = Look::Night;
    schedule(!game().partidaActual.isNoche, delay);
}

void CambioTiempo::PonerNoche() {
    if (auto* a = _animator.get()) a->setTrigger("PonerNoche");
    schedule(false, static_cast<float>(azar_.range(30, 90)));
    game().partidaActual.isNoche = true;
    look_ = Look::Night;
}

void CambioTiempo::PonerTarde() {
    if (auto* a = _animator.get()) a->setTrigger("PonerTarde");
    schedule(true, static_cast<float>(azar_.range(30, 90)));
    game().partidaActual.isNoche = false;
    look_ = Look::Evening;
}

// dueAt_ repeats the timer's deadline so that snapshot() can work out what is left: a 45-second
// delay set at time 100 gives 145, and a snapshot at 120 stores 25.
void CambioTiempo::schedule(bool night, float delay) {
    nextNight_ = night;
    dueAt_ = eng::time().time + delay;
    if (night)
        invoke(&CambioTiempo::PonerNoche, delay, "PonerNoche");
    else
        invoke(&CambioTiempo::PonerTarde, delay, "PonerTarde");
}

CambioTiempo::Snapshot CambioTiempo::snapshot() const {
    return {
        .look = look_, .left = std::max(0.0, dueAt_ - eng::time().time), .nextNight = nextNight_, .azar = azar_};
}

void CambioTiempo::restore(const Snapshot& s) {
    // Both names are cancelled because either switch may be pending; a survivor would fire beside
    // the restored one and start a second chain.
    cancelInvoke("PonerNoche");
    cancelInvoke("PonerTarde");
    look_ = s.look;
    azar_ = s.azar;
    game().partidaActual.isNoche = s.look == Look::Night;
    if (auto* a = _animator.get())
        a->setTrigger(s.look == Look::Night ? kLookNight : s.look == Look::Evening ? kLookEvening : kLookDay);
    schedule(s.nextNight, static_cast<float>(s.left));
}

CambioTiempo* CambioTiempo::inScene() {
    eng::Engine* e = eng::Engine::current();
    if (!e) return nullptr;
    for (eng::Behaviour* b : e->scene().behaviours())
        if (auto* t = dynamic_cast<CambioTiempo*>(b); t && !t->isDead()) return t;
    return nullptr;
}

void SelectSprites::onStart() {
    // 1 to CantidadItem, both included (the integer draw excludes its upper bound).
    int top = CantidadItem < INT32_MAX ? CantidadItem + 1 : CantidadItem;
    int r = eng::Random::range(1, top);
    auto* s = gameObject()->get<eng::Sprite>();
    if (!s) return;
    if (r == 1)
        s->sprite = item1;
    else if (r == 2)
        s->sprite = item2;
    else
        s->sprite = item3;
}

void Sky::onStart() {
    // Triggers fired before the sky existed are history, not news.
    if (auto* t = tiempo.get()) vistos_ = t->triggersFired().size();
}

void Sky::onFrame() {
    if (eng::Camera* cam = eng::engine().mainCamera()) {
        eng::Vec2 c = cam->center();
        eng::Vec3 p = gameObject()->position();
        gameObject()->setPosition({c.x, c.y, p.z});
    }
    eng::Animator* t = tiempo.get();
    if (!t) return;
    const auto& fired = t->triggersFired();
    // Catches up on the triggers fired since the last frame, oldest first, so two in one frame
    // both reach the layers.
    for (; vistos_ < fired.size(); ++vistos_)
        for (auto& capa : capas)
            if (auto* a = capa.get()) a->setTrigger(fired[vistos_]);
}

}  // namespace cumulo
