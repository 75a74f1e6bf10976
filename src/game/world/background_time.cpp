#include "game/world/background_time.h"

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
    float delay = static_cast<float>(azar_.range(60, 90));
    if (game().partidaActual.isNoche)
        invoke(&CambioTiempo::PonerTarde, delay, "PonerTarde");
    else
        invoke(&CambioTiempo::PonerNoche, delay, "PonerNoche");
}

void CambioTiempo::PonerNoche() {
    if (auto* a = _animator.get()) a->setTrigger("PonerNoche");
    invoke(&CambioTiempo::PonerTarde, static_cast<float>(azar_.range(30, 90)), "PonerTarde");
    game().partidaActual.isNoche = true;
}

void CambioTiempo::PonerTarde() {
    if (auto* a = _animator.get()) a->setTrigger("PonerTarde");
    invoke(&CambioTiempo::PonerNoche, static_cast<float>(azar_.range(30, 90)), "PonerNoche");
    game().partidaActual.isNoche = false;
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
    for (; vistos_ < fired.size(); ++vistos_)
        for (auto& capa : capas)
            if (auto* a = capa.get()) a->setTrigger(fired[vistos_]);
}

}  // namespace cumulo
