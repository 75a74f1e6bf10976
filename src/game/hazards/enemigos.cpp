#include "game/hazards/enemigos.h"

#include "engine/engine.h"
#include "engine/random.h"
#include "game/game_state.h"
#include "game/replay/replay_state.h"
#include "game/run/partida_actual.h"

namespace cumulo {
namespace {

constexpr const char* kGenerador = "GeneradorAlien";

// A hazard is removed whole: its trigger sits on a child of its root.
void quitarPeligro(eng::GameObject& other) {
    if (other.tag != "Malo") return;
    if (eng::GameObject* p = other.parent())
        p->destroy();
    else
        other.destroy();
}

// Climbs at the character's speed so the enemy keeps its height on screen.
eng::Vec3 subir(const eng::GameObject& o) {
    eng::Vec3 p = o.position();
    p.y += game().partidaActual.getSpeedY() * eng::time().deltaTime;
    p.z = 0;
    return p;
}

eng::Vec3 seguir(eng::Vec3 p, const eng::GameObject& player, float rate) {
    float t = eng::clamp01(rate * eng::time().deltaTime);
    p.x = p.x + (player.position().x - p.x) * t;
    p.z = 0;
    return p;
}

}  // namespace

// One shot: fire; while shots remain and the character lives, the next comes
// 0.3 to 2.5 s later, otherwise the closing animation takes the enemy away.
template <class Tirador>
void siguienteDisparo(Tirador& t) {
    ++t.disparo;
    if (t.disparo <= t.cantidadADisparar && game().partidaActual.conVida) {
        t.DispararMisil();
        t.invoke(&Tirador::Disparar, t.stream_.range(0.3f, 2.5f), "Disparar");
    } else {
        t.DispararMisil();
        if (t._animator) t._animator->setTrigger("Final");
    }
}

// ---- Alien -------------------------------------------------------------------

void Alien::onStart() {
    Generador = eng::scene().find(kGenerador);
    stream_ = replayState().runSeed.stream("Alien");
    cantidadADisparar = stream_.range(4, 10);
    invoke(&Alien::Disparar, stream_.range(2.0f, 5.0f), "Disparar");
}

void Alien::onFrame() {
    if (!game().partidaActual.conVida) return;
    eng::GameObject* self = gameObject();
    eng::Vec3 p = subir(*self);
    self->setPosition(p);
    eng::GameObject* player = Player.get();
    if (!player) return;
    // Without its sprite the alien still climbs, but neither faces nor tracks.
    eng::Sprite* sprite = spriteAlien.get();
    if (!sprite) return;
    sprite->flipX = (p.x - player->position().x) < 0;
    self->setPosition(seguir(p, *player, kTrackRate));
}

void Alien::Disparar() {
    siguienteDisparo(*this);
    // Its last shot fired with the character still flying: the alien is outlasted.
    if (disparo > cantidadADisparar && game().partidaActual.conVida) game().goals.alienPassed();
}

void Alien::DispararMisil() {
    if (!missil) return;
    eng::scene().instantiate(*missil, gameObject()->position(), 0, Generador.get());
}

void Alien::onContact(eng::GameObject& other) { quitarPeligro(other); }

// ---- Enemigo -----------------------------------------------------------------

void Enemigo::onStart() {
    Generador = eng::scene().find(kGenerador);
    stream_ = replayState().runSeed.stream("Enemigo");
    cantidadADisparar = stream_.range(DisparosMin, DisparosMax);
    invoke(&Enemigo::Disparar, stream_.range(4.0f, 8.0f), "Disparar");
}

void Enemigo::onFrame() {
    if (!game().partidaActual.conVida) return;
    eng::GameObject* self = gameObject();
    eng::Vec3 p = subir(*self);
    self->setPosition(p);
    eng::GameObject* player = Player.get();
    if (!player) return;
    self->setPosition(seguir(p, *player, velocidadEnemigo));
}

void Enemigo::Disparar() { siguienteDisparo(*this); }

void Enemigo::DispararMisil() {
    if (!missil) return;
    eng::Vec3 at = ubicacionBala ? ubicacionBala->position() : gameObject()->position();
    eng::GameObject* m = eng::scene().instantiate(*missil, at, 0, Generador.get());
    m->setRotation(m->rotation() + Rotacion);
}

void Enemigo::onContact(eng::GameObject& other) { quitarPeligro(other); }

}  // namespace cumulo
