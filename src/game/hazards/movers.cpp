/*
 * Per-frame behaviours that step their own object's position, rotation or picture. A character's
 * touch clears a bird's isVivo, which slows it in its own onFrame and turns BirdFlap on the same
 * object to the hit picture.
 */
#include "game/hazards/movers.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"

namespace cumulo {

namespace {
bool esPersonaje(const eng::GameObject& o) {
    return o.tag == "Player" || o.tag == "Rocket" || o.tag == "MiniRocket";
}
}  // namespace

void Bird::onStart() { _bird = gameObject()->get<eng::Sprite>(); }

void Bird::onFrame() {
    // The sideways step ignores deltaTime, so a zero time scale alone would not stop it; any scale
    // other than exactly 1 holds the bird still.
    if (eng::time().timeScale != 1.0f) return;  // frozen while paused
    if (!Left)
        if (eng::Sprite* s = _bird.get()) s->flipX = true;
    eng::GameObject* self = gameObject();
    eng::Vec3 p = self->position();
    float paso = isVivo ? velocidad : velocidad / 2;
    p.x += Left ? -paso : paso;
    p.y += game().partidaActual.velocidadVuelo / (isVivo ? 3.0f : 6.0f) * eng::time().deltaTime;
    p.z = 0;
    self->setPosition(p);
}

void Bird::onContact(eng::GameObject& other) {
    if (!esPersonaje(other)) return;
    if (_animator) _animator->setTrigger("Final");
    isVivo = false;
}

void RocketSombrilla::onFrame() {
    eng::GameObject* self = gameObject();
    eng::Vec3 p = self->position();
    p.y -= velocidad * eng::time().deltaTime;
    p.z = 0;
    self->setPosition(p);
}

void GirarContinua::onFrame() {
    gameObject()->setLocalRotation(gameObject()->localRotation() +
                                   static_cast<float>(speed) * eng::time().deltaTime);
}

void MissileMover::onStart() {
    if (vida > 0) gameObject()->destroy(vida);
}

void MissileMover::onFrame() {
    eng::GameObject* self = gameObject();
    float rad = self->rotation() * std::numbers::pi_v<float> / 180.0f;
    float d = velocidad * eng::time().deltaTime;
    eng::Vec3 p = self->position();
    // At rotation 90 sin is 1 and cos is 0, so the whole step goes toward positive x.
    p.x += std::sin(rad) * d;
    p.y -= std::cos(rad) * d;
    p.z = 0;
    self->setPosition(p);
}

void BirdFlap::onFrame() {
    eng::Sprite* s = gameObject()->get<eng::Sprite>();
    if (!s) return;
    Bird* b = gameObject()->get<Bird>();
    if (b && !b->isVivo) {
        s->sprite = golpe;
        return;
    }
    t_ += eng::time().deltaTime;
    // Drops whole two-picture cycles, however long the frame: with periodo 0.15, 0.7 s becomes 0.1
    // and shows vuelo1. A periodo of 0 skips the division and stays on vuelo2.
    if (periodo > 0 && t_ >= 2 * periodo) t_ -= 2 * periodo * std::floor(t_ / (2 * periodo));
    s->sprite = t_ < periodo ? vuelo1 : vuelo2;
}

}  // namespace cumulo
