#include "game/hazards/pickups.h"

#include "engine/engine.h"
#include "engine/random.h"
#include "game/game_state.h"
#include "game/powers/poderes.h"
#include "game/run/partida_actual.h"

namespace cumulo {

namespace {
bool esPersonaje(const eng::GameObject& o) {
    return o.tag == "Player" || o.tag == "Rocket" || o.tag == "MiniRocket";
}

void efecto(const eng::TemplatePtr& t, eng::Vec3 at, float vida) {
    if (!t) return;
    eng::scene().instantiate(*t, at)->destroy(vida);
}
}  // namespace

void Coin::onContact(eng::GameObject& other) {
    eng::GameObject* self = gameObject();
    // Already taken this frame (two forms of the character can touch at once).
    if (self->destroyPending()) return;
    if (esPersonaje(other)) {
        game().partidaActual.coins += 1;
        game().goals.coinTaken();
        self->destroy();
        efecto(efect, self->position(), kEfectoVida);
    } else if (other.tag == "Coin" || other.tag == "Nubes") {
        self->destroy();
    }
}

void ExplocionNubes::onStart() {
    const std::string* looks[] = {&nube1, &nube2, &nube3, &nube4, &nube5, &nube6, &nube7, &nube8};
    int r = eng::Random::range(1, 9);
    if (r == 1) return;  // the cloud keeps the look its template shows
    eng::Sprite* s = gameObject()->get<eng::Sprite>();
    if (s && !looks[r - 1]->empty()) s->sprite = *looks[r - 1];
}

void ExplocionNubes::onContact(eng::GameObject& other) {
    eng::GameObject* self = gameObject();
    if (!esPersonaje(other) || self->destroyPending()) return;
    efecto(Esplocion, self->position(), kEfectoVida);
    self->destroy();
}

void DestruirNubes::onContact(eng::GameObject& other) {
    if (other.tag == "Nubes") other.destroy();
}

void DestrutorTregger::onContact(eng::GameObject& other) { other.destroy(); }

void DestruirItemMalo::onContact(eng::GameObject& other) {
    if (other.tag != "Malo") return;
    // A hazard another breaker took this same frame is not blown up twice, but
    // it still touched this one: a breaker that ends the power ends it anyway,
    // whichever of the two was told first.
    if (!other.destroyPending()) {
        efecto(Esplocion, other.position(), kEfectoVida);
        other.destroy();
    }
    if (!desativarPoderes) return;
    eng::GameObject* c = Control.get();
    Poderes* p = c ? c->get<Poderes>() : nullptr;
    if (!p) return;
    p->RegularCam();
    gameObject()->setActive(false);
}

void IndicarBadActi::onActivated() { game().partidaActual.isJefe = true; }
void IndicarBadActi::onDeactivated() { game().partidaActual.isJefe = false; }
void IndicarBadActi::onDestroyed() { game().partidaActual.isJefe = false; }

}  // namespace cumulo
