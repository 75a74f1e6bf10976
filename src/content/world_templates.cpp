#include "content/world_templates.h"

#include <string>

#include "content/world_values.h"

#include "game/audio/switches.h"
#include "game/hazards/enemigos.h"
#include "game/hazards/movers.h"
#include "game/hazards/pickups.h"
#include "game/world/spawners.h"

namespace cumulo::content {

using namespace world;

namespace {

using Prop = eng::Animator::Prop;
using Clip = eng::Animator::Clip;
using End = eng::Animator::End;

// A fade-and-grow effect; `destruir` makes the effect remove itself at the end.
// Plays `clip` when a copy appears (if the sound switch is on).
void sonido(eng::GameObject* o, const std::string& clip) {
    auto* a = o->add<eng::AudioSource>();
    a->clip = clip;
    o->addWith<SonarEfectStar>([&](SonarEfectStar& s) { s.audio = a; });
}

eng::TemplatePtr makeEffect(const std::string& name, const std::string& id, float size, float dur, bool destruir,
                            const std::string& clip = {}) {
    auto t = std::make_shared<eng::Template>(name);
    sprite(t->root(), id, {size, size}, orden::kEfecto);
    if (!clip.empty()) sonido(t->root(), clip);
    auto* a = t->root()->add<eng::Animator>();
    Clip c;
    c.tracks = {
        {Prop::ScaleX, 0.5f, 1.3f, 0, dur}, {Prop::ScaleY, 0.5f, 1.3f, 0, dur}, {Prop::Alpha, 1, 0, 0, dur}};
    c.end = destruir ? End::Destroy : End::None;
    a->clips["Efecto"] = c;
    a->defaultClip = "Efecto";
    return t;
}

// Enemies fade in where they appear and, on "Final", slide off sideways,
// fade out and are removed. Only x is animated: the climb owns y.
eng::Animator* animadorEnemigo(eng::GameObject* o, float salidaX, float dur) {
    auto* a = o->add<eng::Animator>();
    Clip entrada;
    entrada.tracks = {{Prop::Alpha, 0, 1, 0, 0.5f}};
    a->clips["Entrada"] = entrada;
    a->defaultClip = "Entrada";
    Clip final;
    final.tracks = {{Prop::OffsetX, 0, salidaX, 0, dur, true}, {Prop::Alpha, 1, 0, dur * 0.3f, dur * 0.7f}};
    final.end = End::Destroy;
    a->clips["Final"] = final;
    return a;
}

// ---- templates --------------------------------------------------------------

eng::TemplatePtr makeCoin(const eng::TemplatePtr& brillo) {
    auto t = std::make_shared<eng::Template>("Coin");
    eng::GameObject* r = t->root();
    r->tag = "Coin";
    sprite(r, "coin", {0.6f, 0.6f}, orden::kMoneda);
    circulo(r, 0.28f);  // under half the 0.8 spacing: a column's coins never touch each other
    r->addWith<Coin>([&](Coin& c) { c.efect = brillo; });
    return t;
}

eng::TemplatePtr makeCloud(const eng::TemplatePtr& estallido) {
    auto t = std::make_shared<eng::Template>("Nube");
    eng::GameObject* r = t->root();
    r->tag = "Nubes";
    auto* s = sprite(r, "cloud_1", {2.0f, 1.2f}, orden::kNube);
    s->color.a = 0.75f;  // scenery in the lanes: softer than anything that matters there
    caja(r, {1.4f, 0.6f});
    r->addWith<ExplocionNubes>([&](ExplocionNubes& e) {
        e.Esplocion = estallido;
        e.nube1 = "cloud_1";
        e.nube2 = "cloud_2";
        e.nube3 = "cloud_3";
        e.nube4 = "cloud_4";
        e.nube5 = "cloud_5";
        e.nube6 = "cloud_6";
        e.nube7 = "cloud_7";
        e.nube8 = "cloud_8";
    });
    return t;
}

// A bad item: the "Malo" trigger carries the picture, so whatever removes the
// trigger also removes what the player sees.
enum class Extra { Nada, GiroLento, Sierra, Cae };
eng::TemplatePtr makeBadItem(const std::string& name, const std::string& id, Extra extra) {
    auto t = std::make_shared<eng::Template>(name);
    eng::GameObject* r = t->root();
    r->add<ItemMalo>();
    if (extra == Extra::Cae) r->addWith<RocketSombrilla>([](RocketSombrilla& s) { s.velocidad = 0.25f; });
    eng::GameObject* malo = t->create("Malo", r);
    malo->tag = "Malo";
    eng::GameObject* anillo = t->create("AnilloPeligro", malo);
    sprite(anillo, "danger_ring", {peligro::kAnilloSize, peligro::kAnilloSize}, orden::kMalo - 1);
    auto* pulso = anillo->add<eng::Animator>();
    Clip latido;
    latido.loop = true;
    latido.tracks = {{Prop::ScaleX, 0.92f, 1.08f, 0, peligro::kPulso},
                     {Prop::ScaleY, 0.92f, 1.08f, 0, peligro::kPulso},
                     {Prop::ScaleX, 1.08f, 0.92f, peligro::kPulso, peligro::kPulso},
                     {Prop::ScaleY, 1.08f, 0.92f, peligro::kPulso, peligro::kPulso}};
    pulso->clips["Latido"] = latido;
    pulso->defaultClip = "Latido";
    sprite(malo, id, {1.1f, 1.1f}, orden::kMalo);
    circulo(malo, 0.42f);
    if (extra == Extra::GiroLento) malo->addWith<GirarContinua>([](GirarContinua& g) { g.speed = 45; });
    if (extra == Extra::Sierra) malo->add<GirarContinua>();
    return t;
}

// A combination: rows from the bottom up, one letter per column: 'S' a slot
// that always holds a bad item, 'M' a slot that holds one half of the time,
// '.' a free cell. Every row keeps a free cell, and one column stays free
// through all rows of a combination, so there is always a straight way
// through. The root's trigger sits on the top row, so the clean-up line takes
// the whole combination once all of it is below the screen.
eng::TemplatePtr makeBadCombo(const std::string& name, const std::vector<std::string>& filas,
                              const std::vector<eng::TemplatePtr>& items) {
    auto t = std::make_shared<eng::Template>(name);
    eng::GameObject* r = t->root();
    float arriba = kFilaPaso * static_cast<float>(filas.size() - 1);
    caja(r, {5.0f, 1.0f}, {0, arriba});
    for (std::size_t f = 0; f < filas.size(); ++f) {
        for (int c = 0; c < 3; ++c) {
            char k = filas[f][c];
            if (k == '.') continue;
            eng::GameObject* slot = t->create("Slot" + std::to_string(f) + std::to_string(c), r);
            slot->setLocalPosition({kColumnaX[c], kFilaPaso * static_cast<float>(f), 0});
            slot->addWith<ItemBadCreate>([&](ItemBadCreate& s) {
                s.item1 = items[0];
                s.item2 = items[1];
                s.item3 = items[2];
                s.item4 = items[3];
                if (k == 'S') {
                    s.CantidadItem = 4;  // always one of the four
                    s.item8 = items[0];
                }
                // 'M': draws of 5 to 8 find empty slots and an empty item8: nothing.
            });
        }
    }
    return t;
}

eng::TemplatePtr makeBirdFlock(const std::string& name, bool left, float velocidad) {
    auto t = std::make_shared<eng::Template>(name);
    eng::GameObject* r = t->root();
    sprite(r, "bird_fly_1", {1.0f, 0.72f}, orden::kAve);
    caja(r, {0.8f, 0.5f});
    auto* a = r->add<eng::Animator>();
    Clip tumbo;  // knocked away: it spins and pales as it drifts off
    tumbo.tracks = {{Prop::Rotation, 0, 720, 0, 1.2f}, {Prop::Alpha, 1, 0.6f, 0, 1.2f}};
    a->clips["Final"] = tumbo;
    r->addWith<Bird>([&](Bird& b) {
        b.velocidad = velocidad;
        b.Left = left;
        b._animator = eng::CompRef<eng::Animator>(a);
    });
    r->add<BirdFlap>();
    return t;
}

eng::TemplatePtr makeMissile() {
    auto t = std::make_shared<eng::Template>("Misil");
    eng::GameObject* r = t->root();
    caja(r, {0.3f, 0.3f});  // for the clean-up line, should the warhead be gone already
    sonido(r, "sfx_missile");
    r->addWith<MissileMover>([](MissileMover& m) {
        m.velocidad = kMisilVelocidad;
        m.vida = kMisilVida;
    });
    eng::GameObject* cabeza = t->create("Cabeza", r);
    cabeza->tag = "Malo";
    cabeza->setLocalPosition({0, -0.2f, 0});  // clear of the shooter's trigger, which sits above its centre
    cabeza->setLocalRotation(180);            // the art points up; missiles fly down
    sprite(cabeza, "missile", {0.3f, 0.8f}, orden::kMisil);
    circulo(cabeza, 0.15f);
    // The danger palette and a short trail behind it (above: it flies down),
    // so a shot reads against white clouds and a night sky alike.
    eng::GameObject* estela = t->create("EstelaMisil", r);
    estela->setLocalPosition({0, 0.55f, 0});
    sprite(estela, "missile_trail", {0.26f, 0.7f}, orden::kMisil - 1);
    eng::GameObject* anillo = t->create("AnilloMisil", r);
    anillo->setLocalPosition({0, -0.2f, 0});
    sprite(anillo, "danger_ring", {peligro::kAnilloMisil, peligro::kAnilloMisil}, orden::kMisil - 1);
    return t;
}

eng::TemplatePtr makeAlien(const eng::TemplatePtr& bala) {
    auto t = std::make_shared<eng::Template>("Alien");
    eng::GameObject* r = t->root();
    auto* s = sprite(r, "alien", {1.5f, 1.1f}, orden::kEnemigo);
    caja(r, {1.2f, 0.4f}, {0, 0.35f});  // its top clears the hazards it climbs into
    auto* a = animadorEnemigo(r, 5.0f, 1.2f);
    r->addWith<Alien>([&](Alien& al) {
        al.missil = bala;
        al._animator = eng::CompRef<eng::Animator>(a);
        al.spriteAlien = eng::CompRef<eng::Sprite>(s);
    });
    return t;
}

// One enemy's template values.
struct EnemySpec {
    const char* name;
    const char* art;
    eng::Vec2 size;
    float cannonY;           // the cannon below the body
    int shotsMin, shotsMax;  // missiles per volley: a draw from min (inclusive) to max (exclusive)
    float speed;             // climbing speed beside the character
    float rotation;          // missile slant in degrees
    float exitX;             // where the leaving animation takes it
    bool boss;
};

eng::TemplatePtr makeEnemy(const EnemySpec& d, const eng::TemplatePtr& bala) {
    auto t = std::make_shared<eng::Template>(d.name);
    eng::GameObject* r = t->root();
    sprite(r, d.art, d.size, orden::kEnemigo);
    caja(r, {d.size.x * 0.85f, 0.45f}, {0, d.size.y * 0.3f});
    eng::GameObject* canon = t->create("Canon", r);
    canon->setLocalPosition({0, d.cannonY, 0});
    auto* a = animadorEnemigo(r, d.exitX, d.boss ? 1.6f : 1.2f);
    if (d.boss) r->add<IndicarBadActi>();
    r->addWith<Enemigo>([&](Enemigo& e) {
        e.missil = bala;
        e._animator = eng::CompRef<eng::Animator>(a);
        e.ubicacionBala = canon;
        e.DisparosMin = d.shotsMin;
        e.DisparosMax = d.shotsMax;
        e.velocidadEnemigo = d.speed;
        e.Rotacion = d.rotation;
    });
    return t;
}

eng::TemplatePtr makePowerUpItem() {
    auto t = std::make_shared<eng::Template>("ItemPoder");
    eng::GameObject* r = t->root();
    r->tag = "ActivarPoder";
    sprite(r, "powerup", {0.9f, 0.9f}, orden::kPoder);
    circulo(r, 0.4f);
    return t;
}

eng::TemplatePtr makeDestructorBad(const eng::TemplatePtr& explosion) {
    auto t = std::make_shared<eng::Template>("DestructorBad");
    eng::GameObject* r = t->root();
    caja(r, {6.4f, 9.0f}, {0, 2.5f});  // the columns around and ahead of the character
    r->addWith<DestruirItemMalo>([&](DestruirItemMalo& d) { d.Esplocion = explosion; });
    auto* a = r->add<eng::Animator>();
    Clip vida;
    vida.tracks = {{Prop::Alpha, 1, 1, 0, 0.5f}};
    vida.end = End::Destroy;
    a->clips["Vida"] = vida;
    a->defaultClip = "Vida";
    return t;
}

}  // namespace

WorldTemplates makeWorldTemplates() {
    WorldTemplates t;
    t.explosion = makeEffect("Explosion", "explosion", 2.0f, 0.8f, false, "sfx_explosion");  // removed after 5 s
    t.burst = makeEffect("EstallidoNube", "burst", 1.8f, 0.6f, false);                       // removed after 5 s
    t.pickup = makeEffect("BrilloMoneda", "sparkle", 0.9f, 0.5f, false, "sfx_coin");         // removed after 1 s
    t.revive = makeEffect("EfectoRevivir", "revive", 2.4f, 1.2f, true, "sfx_revive");  // nobody else removes it
    t.nearMiss = makeEffect("CercaPeligro", "sparkle", 1.3f, 0.45f, true);             // removes itself
    t.coin = makeCoin(t.pickup);
    t.cloud = makeCloud(t.burst);
    t.powerUpItem = makePowerUpItem();
    t.missile = makeMissile();
    t.destructorBad = makeDestructorBad(t.explosion);

    t.badItems = {makeBadItem("Mina", "bad_1", Extra::GiroLento),
                  makeBadItem("NubeTormenta", "bad_2", Extra::Nada),
                  makeBadItem("Sierra", "bad_3", Extra::Sierra), makeBadItem("Bomba", "bad_4", Extra::Cae)};
    t.badCombos = {
        makeBadCombo("Comb1", {"SS."}, t.badItems),
        makeBadCombo("Comb2", {".SS"}, t.badItems),
        makeBadCombo("Comb3", {"S.S"}, t.badItems),
        makeBadCombo("Comb4", {"SM.", "S.."}, t.badItems),
        makeBadCombo("Comb5", {".MS", "..S", ".MS"}, t.badItems),
        makeBadCombo("Comb6", {"M.M", "S.S"}, t.badItems),
    };

    // Right-side flocks fly left, left-side flocks fly right; steps per frame.
    const float velocidades[4] = {0.05f, 0.06f, 0.07f, 0.08f};
    for (int i = 0; i < 4; ++i) {
        t.birdsRight.push_back(makeBirdFlock("AveDerecha" + std::to_string(i + 1), true, velocidades[i]));
        t.birdsLeft.push_back(makeBirdFlock("AveIzquierda" + std::to_string(i + 1), false, velocidades[i]));
    }

    t.alien = makeAlien(t.missile);
    const EnemySpec enemigos[] = {
        {.name = "Enemigo1",
         .art = "enemy_1",
         .size = {1.3f, 1.14f},
         .cannonY = -0.75f,
         .shotsMin = 4,
         .shotsMax = 10,
         .speed = 1.8f,
         .rotation = 0,
         .exitX = -5.0f,
         .boss = false},
        // Shoots slanted: its missiles cross into the next column.
        {.name = "Enemigo2",
         .art = "enemy_2",
         .size = {1.5f, 1.12f},
         .cannonY = -0.75f,
         .shotsMin = 3,
         .shotsMax = 8,
         .speed = 2.4f,
         .rotation = 12.0f,
         .exitX = 5.0f,
         .boss = false},
        {.name = "Jefe",
         .art = "boss",
         .size = {2.4f, 1.73f},
         .cannonY = -1.0f,
         .shotsMin = 8,
         .shotsMax = 14,
         .speed = 1.2f,
         .rotation = 0,
         .exitX = 6.0f,
         .boss = true},
    };
    for (const auto& d : enemigos) t.enemies.push_back(makeEnemy(d, t.missile));
    return t;
}

}  // namespace cumulo::content
