/*
 * Assembles the run's world as a template, not as live scene objects: the character with its hit
 * circle, step sound, two flames and run components, then the distance counter, the back-key
 * object, the generators and the powers. The character comes first because the counter, the
 * generators and the powers are all handed its pointer. The back-key object is left empty here and
 * returned with the root and the character, so that other builders can add to them.
 */
#include "content/game_world.h"

#include "content/powers_content.h"
#include "content/world_generators.h"
#include "game/run/cam_personajes.h"
#include "game/run/contador.h"
#include "game/run/control.h"
#include "game/run/near_miss.h"
#include "game/run/perder.h"

namespace cumulo::content {

namespace {
// The character and its flames, world units.
namespace jugador {
constexpr eng::Vec2 kSize{1.4f, 1.4f};
constexpr float kHitRadius = 0.45f;  // a little inside the picture: near misses stay misses
constexpr eng::Vec2 kJetSize{0.5f, 0.8f};
constexpr float kJetX = 0.32f;   // behind the back: opposite the facing
constexpr float kJetY = -0.55f;  // and below, since it climbs
constexpr int kOrder = 20;
}  // namespace jugador

eng::GameObject* makeJet(const Maker& m, eng::GameObject* player, const char* name, bool facingLeft) {
    using namespace jugador;
    eng::GameObject* jet = m(name, player);
    // The flame sits opposite the facing: x is -0.32 when facing right and +0.32 when facing left.
    jet->setLocalPosition({facingLeft ? kJetX : -kJetX, kJetY, 0});
    auto* s = jet->add<eng::Sprite>();
    s->sprite = "jet";
    s->size = kJetSize;
    s->flipX = facingLeft;
    s->sortingOrder = kOrder - 1;  // behind the character
    auto* a = jet->add<eng::Animator>();
    eng::Animator::Clip flicker;
    flicker.loop = true;
    // The second track starts at 0.08, when the first ends, and returns to 0.85, so the 0.16 loop
    // closes without a jump in height.
    flicker.tracks = {{eng::Animator::Prop::ScaleY, 0.85f, 1.1f, 0.0f, 0.08f},
                      {eng::Animator::Prop::ScaleY, 1.1f, 0.85f, 0.08f, 0.08f}};
    a->clips["Llama"] = flicker;
    a->defaultClip = "Llama";
    return jet;
}
}  // namespace

GameWorld buildGameWorld(const WorldTemplates& templates) {
    auto world = std::make_shared<eng::Template>("GameJugando");
    eng::GameObject* root = world->root();
    root->tag = "GameJugando";
    Maker m = Maker::of(*world);

    eng::GameObject* player = m("PlayerJugador1", root);
    player->tag = "Player";
    auto* sprite = player->add<eng::Sprite>();
    sprite->sprite = "player1";
    sprite->size = jugador::kSize;
    sprite->sortingOrder = jugador::kOrder;
    auto* hit = player->add<eng::Collider>();
    hit->shape = eng::Collider::Shape::Circle;
    hit->radius = jugador::kHitRadius;
    auto* step = player->add<eng::AudioSource>();
    step->clip = "sfx_step";
    step->volume = 0.6f;
    eng::GameObject* jet = makeJet(m, player, "jet", false);
    eng::GameObject* jetFlip = makeJet(m, player, "jetFlip", true);
    jetFlip->setActive(false);  // a run starts facing right
    player->addWith<Control>([&](Control& c) {
        c.jet = jet;
        c.jetFlip = jetFlip;
        c.audio = eng::CompRef<eng::AudioSource>(step);
    });
    player->addWith<Perder>([&](Perder& p) {
        p.Esplocion = templates.explosion;
        p.Player = player;
    });
    player->add<CamPersonajes>();
    player->addWith<NearMiss>([&](NearMiss& n) {
        n.flourish = templates.nearMiss;
        // The same radius as the collider above, so near misses are measured from the circle that
        // gets hit; change both through kHitRadius.
        n.body = jugador::kHitRadius;
    });

    eng::GameObject* contador = m("Contador", root);
    contador->addWith<Contador>([&](Contador& c) { c.ubicacion = player; });

    eng::GameObject* backKey = m("ControlAtras", root);  // the back key during a run; filled by the menus

    addWorldGenerators(m, root, player, templates);
    addPowers(m, root, player, templates);
    // The raw pointers refer to objects created inside this template, so the shared pointer
    // travels with them.
    return {.world = world, .root = root, .player = player, .backKey = backKey};
}

}  // namespace cumulo::content
