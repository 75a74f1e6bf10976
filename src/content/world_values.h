#pragma once
// The world's scene values (drawing order, columns, anchor heights, the danger
// look) and the small builders its templates and its generators share.
#include <string>

#include "engine/components.h"
#include "engine/object.h"

namespace cumulo::content::world {

// Drawing order: clouds behind the character (20), hazards around it. The
// bursts and sparkles go under everything that matters (a warning, a hazard,
// the character are never covered by an effect).
namespace orden {
constexpr int kEfecto = 7;
constexpr int kNube = 8;
constexpr int kMoneda = 12;
constexpr int kPoder = 13;
constexpr int kMalo = 14;
constexpr int kAve = 16;
constexpr int kMisil = 17;
constexpr int kEnemigo = 18;
}  // namespace orden

// The character's columns; bad items stand on them.
constexpr float kColumnaX[3] = {-1.9f, 0.0f, 1.9f};
constexpr float kFilaPaso = 3.0f;  // between the rows of one combination

// Anchors and clean-up lines, relative to the character's height. The view
// reaches about 9.1 above the character (10.8 while a power lowers the
// framing) and 2.9 below it (more on tall screens).
namespace ancla {
constexpr float kSpawnY = 10.0f;
// Bad-item combinations start well above the view, under a blinking marker at
// the top edge: with the view's height that is some 2.4 s of warning at the
// starting speed before they reach the character.
constexpr float kPeligroY = 15.0f;
constexpr float kAvesX = 2.5f;   // flocks stand 2, 4 and 6 beyond this, off screen
constexpr float kAlienY = 5.2f;  // enemies climb with the character, so they must appear in view, below the HUD
constexpr float kNubesLimpiaY = -6.0f;
constexpr float kLimpiaY = -7.5f;
constexpr float kLimpiaAncho = 25.0f;  // catches birds and angled missiles that drifted sideways
// Side walls for whatever flies off sideways. Clear of the bottom line: two
// triggers that remove anything would remove each other.
constexpr float kLadoX = 14.0f;
constexpr float kLadoAlto = 44.0f;
constexpr float kLadoCentroY = 10.0f;
}  // namespace ancla

// Hazards wear the danger palette (red, black, yellow) and a striped ring that
// nothing else in the sky uses.
namespace peligro {
constexpr float kAnilloSize = 1.45f;
constexpr float kAnilloMisil = 0.85f;  // around a shot's warhead
constexpr float kPulso = 0.35f;        // seconds per half pulse of the ring
constexpr float kMarcaSize = 0.8f;
constexpr int kOrdenMarca = 27;  // over the world, under the interface
}  // namespace peligro

constexpr float kMisilVelocidad = 1.5f;  // downward, world units per second, on top of the climb
constexpr float kMisilVida = 12.0f;      // a safety net: misses leave through the clean-up line well before

inline eng::Sprite* sprite(eng::GameObject* o, const std::string& id, eng::Vec2 size, int order) {
    auto* s = o->add<eng::Sprite>();
    s->sprite = id;
    s->size = size;
    s->sortingOrder = order;
    return s;
}

inline eng::Collider* caja(eng::GameObject* o, eng::Vec2 size, eng::Vec2 offset = {}) {
    auto* c = o->add<eng::Collider>();
    c->shape = eng::Collider::Shape::Box;
    c->size = size;
    c->offset = offset;
    return c;
}

inline eng::Collider* circulo(eng::GameObject* o, float r) {
    auto* c = o->add<eng::Collider>();
    c->shape = eng::Collider::Shape::Circle;
    c->radius = r;
    return c;
}

}  // namespace cumulo::content::world
