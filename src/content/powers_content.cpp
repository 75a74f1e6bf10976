#include "content/powers_content.h"

#include "game/audio/switches.h"
#include "game/hazards/pickups.h"
#include "game/powers/activar_poder.h"
#include "game/powers/colicion_player.h"
#include "game/powers/limpiador.h"
#include "game/powers/mini_rocket.h"
#include "game/powers/poderes.h"
#include "game/powers/power_view.h"

namespace cumulo::content {

namespace {

using Prop = eng::Animator::Prop;
using Clip = eng::Animator::Clip;
using End = eng::Animator::End;

// ---- scene values of the powers, in one place -------------------------------
//
// Base climb speed runs from 6.2 to 13.7 over a run. The rocket is the big
// treat (fast, short); the mini rocket a milder boost that lasts longer; the
// bubble climbs gently and is the safe one, but it pops on its first hazard.
// Camera bias: 0.5 is the normal framing; lower shows more of what is ahead
// (the rocket frames the character 12% up from the bottom of the screen).
struct PowerValues {
    float velocidadVuelo;
    float tiempoPoder;
    float biasY;
};
constexpr PowerValues kRocket{16.0f, 5.0f, -0.1f};
constexpr PowerValues kBurbuja{8.5f, 7.0f, 0.3f};
constexpr PowerValues kMini{11.5f, 6.0f, 0.0f};
constexpr int kVelocidadHorizontal = 10;

// Drawing order: the character is 20; its forms and effects go over it.
constexpr int kOrdenMini = 19;  // at the character's back
constexpr int kOrdenRocket = 22;
constexpr int kOrdenBurbuja = 23;
constexpr int kOrdenEfecto = 18;  // behind the character and its mini rocket

constexpr eng::Vec2 kRocketSize{1.3f, 2.1f};
constexpr float kRocketRadio = 0.75f;  // a little wider than the character: it clears its column
constexpr eng::Vec2 kLlamaSize{0.6f, 1.0f};
constexpr float kLlamaY = -1.25f;
constexpr eng::Vec2 kBurbujaSize{2.1f, 2.1f};
constexpr float kBurbujaRadio = 1.0f;
constexpr eng::Vec2 kMiniSize{0.5f, 1.0f};
constexpr float kMiniY = -0.25f;
constexpr float kMiniRadio = 0.35f;
constexpr eng::Vec2 kEfectoSize{2.6f, 2.6f};

constexpr float kFinalDuracion = 2.5f;  // the wind-down before the power object goes

// The clearing zone: the whole width of the view, from just below the
// character to beyond the top of a lowered framing.
constexpr eng::Vec2 kZonaSize{7.2f, 14.4f};
constexpr eng::Vec2 kZonaOffset{0.0f, 4.2f};

// ---- helpers --------------------------------------------------------------------

eng::Sprite* sprite(eng::GameObject* o, const char* id, eng::Vec2 size, int order) {
    auto* s = o->add<eng::Sprite>();
    s->sprite = id;
    s->size = size;
    s->sortingOrder = order;
    return s;
}

eng::Collider* circulo(eng::GameObject* o, float r) {
    auto* c = o->add<eng::Collider>();
    c->shape = eng::Collider::Shape::Circle;
    c->radius = r;
    return c;
}

// "Final": the power fades out over its wind-down; the bubble also swells.
eng::Animator* animadorFinal(eng::GameObject* o, bool crece) {
    auto* a = o->add<eng::Animator>();
    Clip final;
    final.tracks = {{Prop::Alpha, 1.0f, 0.0f, 0.0f, kFinalDuracion}};
    if (crece) {
        final.tracks.push_back({Prop::ScaleX, 1.0f, 1.35f, 0.0f, kFinalDuracion});
        final.tracks.push_back({Prop::ScaleY, 1.0f, 1.35f, 0.0f, kFinalDuracion});
    }
    a->clips["Final"] = final;
    return a;
}

// One power object: hidden until a start shows it, its own whole, breaking
// the hazards it touches.
eng::GameObject* poder(const Maker& m, eng::GameObject* player, const char* name, const PowerValues& v,
                       bool burbuja, bool seRompe, const eng::TemplatePtr& efectoRotura, const char* spriteId,
                       eng::Vec2 size, int order, float radio) {
    eng::GameObject* o = m(name, player);
    sprite(o, spriteId, size, order);
    circulo(o, radio);
    o->add<PowerView>();
    eng::Animator* a = animadorFinal(o, burbuja);
    o->addWith<Poderes>([&](Poderes& p) {
        p.velocidadVuelo = v.velocidadVuelo;
        p.velocidadHorizontal = kVelocidadHorizontal;
        p._animator = eng::CompRef<eng::Animator>(a);
        p.Completo = o;
        p.tiempoPoder = v.tiempoPoder;
        p.m_BiasY = v.biasY;
        p.isBurbuja = burbuja;
    });
    // On the power object itself, so a breaker that switches itself off after
    // its hit is back with the next start of the power.
    o->addWith<DestruirItemMalo>([&](DestruirItemMalo& d) {
        d.Esplocion = efectoRotura;
        d.Control = o;
        d.desativarPoderes = seRompe;
    });
    o->setActive(false);
    return o;
}

// The rocket's flame, flickering under it.
void llama(const Maker& m, eng::GameObject* rocket) {
    eng::GameObject* f = m("LlamaRocket", rocket);
    f->setLocalPosition({0, kLlamaY, 0});
    sprite(f, "jet", kLlamaSize, kOrdenRocket - 1);
    auto* a = f->add<eng::Animator>();
    Clip flicker;
    flicker.loop = true;
    flicker.tracks = {{Prop::ScaleY, 0.8f, 1.2f, 0.0f, 0.06f}, {Prop::ScaleY, 1.2f, 0.8f, 0.06f, 0.06f}};
    a->clips["Llama"] = flicker;
    a->defaultClip = "Llama";
}

// The pick-up effect: a spinning ring of rays round the character, behind
// it and open in the middle, so the character stays in sight; with its sound.
eng::GameObject* efecto(const Maker& m, eng::GameObject* player) {
    eng::GameObject* e = m("EfectoPoder", player);
    auto* s = sprite(e, "power_ring", kEfectoSize, kOrdenEfecto);
    s->color.a = 0.9f;
    auto* a = e->add<eng::Animator>();
    Clip brillo;
    brillo.loop = true;
    brillo.tracks = {{Prop::Rotation, 0.0f, 360.0f, 0.0f, 1.0f},
                     {Prop::ScaleX, 0.9f, 1.25f, 0.0f, 0.5f},
                     {Prop::ScaleY, 0.9f, 1.25f, 0.0f, 0.5f},
                     {Prop::ScaleX, 1.25f, 0.9f, 0.5f, 0.5f},
                     {Prop::ScaleY, 1.25f, 0.9f, 0.5f, 0.5f}};
    a->clips["Brillo"] = brillo;
    a->defaultClip = "Brillo";
    auto* audio = e->add<eng::AudioSource>();
    audio->clip = "sfx_powerup";
    e->addWith<SonarEfectStar>([&](SonarEfectStar& x) { x.audio = eng::CompRef<eng::AudioSource>(audio); });
    e->setActive(false);
    return e;
}

// The clearing sweep and its zone, which blows up every hazard in view.
eng::GameObject* limpiador(const Maker& m, eng::GameObject* player, const WorldTemplates& t) {
    eng::GameObject* sweep = m("Limpiador", player);
    eng::GameObject* zona = m("ZonaLimpieza", sweep);
    auto* c = zona->add<eng::Collider>();
    c->size = kZonaSize;
    c->offset = kZonaOffset;
    zona->addWith<DestruirItemMalo>([&](DestruirItemMalo& d) { d.Esplocion = t.explosion; });
    zona->setActive(false);
    sweep->addWith<Limpiador>([&](Limpiador& l) { l.limpiador = zona; });
    sweep->setActive(false);
    return sweep;
}

// What the character needs of a power-up item to pick it up: a trigger.
void itemPoder(const WorldTemplates& t) {
    if (!t.powerUpItem) return;
    eng::GameObject* r = t.powerUpItem->root();
    r->tag = "ActivarPoder";
    if (!r->get<eng::Collider>()) circulo(r, 0.4f);
    if (!r->get<eng::Animator>()) {
        // A slow pulse, so it reads as something to catch rather than to dodge.
        auto* a = r->add<eng::Animator>();
        Clip pulso;
        pulso.loop = true;
        pulso.tracks = {{Prop::ScaleX, 0.9f, 1.1f, 0.0f, 0.4f},
                        {Prop::ScaleY, 0.9f, 1.1f, 0.0f, 0.4f},
                        {Prop::ScaleX, 1.1f, 0.9f, 0.4f, 0.4f},
                        {Prop::ScaleY, 1.1f, 0.9f, 0.4f, 0.4f}};
        a->clips["Pulso"] = pulso;
        a->defaultClip = "Pulso";
    }
}

}  // namespace

void addPowers(const Maker& m, eng::GameObject* worldRoot, eng::GameObject* player, const WorldTemplates& t) {
    eng::GameObject* rocket = poder(m, player, "Rocket", kRocket, false, false, t.explosion, "rocket",
                                    kRocketSize, kOrdenRocket, kRocketRadio);
    rocket->tag = "Rocket";
    llama(m, rocket);

    eng::GameObject* burbuja = poder(m, player, "Burbuja", kBurbuja, true, true, t.burst, "bubble", kBurbujaSize,
                                     kOrdenBurbuja, kBurbujaRadio);

    eng::GameObject* mini = poder(m, player, "MiniRocket", kMini, false, false, t.explosion, "minirocket",
                                  kMiniSize, kOrdenMini, kMiniRadio);
    mini->tag = "MiniRocket";
    mini->setLocalPosition({-MiniRocket::kLado, kMiniY, 0});
    mini->add<MiniRocket>();

    eng::GameObject* efect = efecto(m, player);
    eng::GameObject* sweep = limpiador(m, player, t);

    // A draw of 1 is the rocket, 2 the bubble, 3 the mini rocket, both ways.
    player->addWith<ColicionPlayer>([&](ColicionPlayer& c) {
        c.rocket = rocket;
        c.buble = burbuja;
        c.miniRocket = mini;
        c.Efect = efect;
        c.Limpiador = sweep;
    });
    m("ActivarPoder", worldRoot)->addWith<ActivarPoder>([&](ActivarPoder& a) {
        a.poder1 = rocket;
        a.poder2 = burbuja;
        a.poder3 = mini;
        a.Efect = efect;
        a.Limpiador = sweep;
    });

    itemPoder(t);
}

}  // namespace cumulo::content
