/*
 * Sets up what enters the game world and what clears it away. One object tracks the character, and
 * the spawn points and clean-up triggers are its children, so both keep their distance from the
 * character as it climbs. Each generator hangs from the world root instead and gets two things:
 * templates to copy and the anchor that marks where copies appear. The anchors therefore have to
 * exist before the generators are configured.
 */
#include "content/world_generators.h"

#include <string>

#include "content/world_values.h"
#include "game/hazards/hazard_warning.h"
#include "game/hazards/pickups.h"
#include "game/world/anclas.h"
#include "game/world/spawners.h"

namespace cumulo::content {

using namespace world;

// The set-up lambdas capture locals by reference, so they may only run during the call and must
// not be stored.
void addWorldGenerators(const Maker& m, eng::GameObject* worldRoot, eng::GameObject* player,
                        const WorldTemplates& t) {
    // The anchors and the clean-up lines hang below an object that keeps the
    // character's height; the spawners themselves stay still at the origin.
    eng::GameObject* sigue = m("Ubicaciones", worldRoot);
    sigue->addWith<FollowPlayer>([&](FollowPlayer& s) { s.objetivo = player; });
    auto punto = [&](const char* name, float x, float y) {
        eng::GameObject* o = m(name, sigue);
        o->setLocalPosition({x, y, 0});
        return o;
    };
    eng::GameObject* spawn = punto("UbicacionSpawn", 0, ancla::kSpawnY);
    eng::GameObject* avesDer = punto("UbicacionAves", ancla::kAvesX, ancla::kSpawnY);
    eng::GameObject* avesIzq = punto("UbicacionAvesLeft", -ancla::kAvesX, ancla::kSpawnY);
    eng::GameObject* alienAncla = punto("UbicacionAlien", 0, ancla::kAlienY);
    // Stays at x 0 because a combination's slots carry their own column offsets; shifting it would
    // move hazards out of their columns.
    eng::GameObject* peligros = punto("UbicacionPeligros", 0, ancla::kPeligroY);

    eng::GameObject* aviso = m("AvisoPeligro", worldRoot);
    aviso->addWith<HazardWarning>([&](HazardWarning& a) {
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* marca = m("MarcaPeligro" + std::to_string(i + 1), aviso);
            sprite(marca, "hazard_warning", {peligro::kMarcaSize, peligro::kMarcaSize}, peligro::kOrdenMarca);
            marca->setActive(false);
            a.marcas[i] = marca;
            // Mark i takes the same column table the combination slots use, so a warning lines up
            // with its hazard.
            a.columnasX[i] = kColumnaX[i];
        }
    });

    eng::GameObject* limpiaNubes = punto("LimpiadorNubes", 0, ancla::kNubesLimpiaY);
    caja(limpiaNubes, {ancla::kLimpiaAncho, 1.0f});
    limpiaNubes->add<DestruirNubes>();
    // A combination's trigger sits on its top row: with three rows, two have already passed this
    // line when it is touched.
    eng::GameObject* limpia = punto("LimpiadorAbajo", 0, ancla::kLimpiaY);
    caja(limpia, {ancla::kLimpiaAncho, 1.5f});
    limpia->add<DestrutorTregger>();
    for (float lado : {-1.0f, 1.0f}) {
        eng::GameObject* pared = punto(lado < 0 ? "LimpiadorIzquierda" : "LimpiadorDerecha",
                                       lado * ancla::kLadoX, ancla::kLadoCentroY);
        caja(pared, {2.0f, ancla::kLadoAlto});
        pared->add<DestrutorTregger>();
    }

    m("GeneradorCoins", worldRoot)->addWith<CoinGenerador>([&](CoinGenerador& g) {
        g.ubicacion = spawn;
        g.coin = t.coin;
    });
    m("GeneradorComb", worldRoot)->addWith<CombGenerador>([&](CombGenerador& g) {
        g.ubicacion = peligros;
        const auto& c = t.badCombos;
        // Gives null past the end of the list: with four combinations, item5 and item6 would stay
        // empty.
        auto at = [&](std::size_t i) { return i < c.size() ? c[i] : nullptr; };
        g.item1 = at(0);
        g.item2 = at(1);
        g.item3 = at(2);
        g.item4 = at(3);
        g.item5 = at(4);
        g.item6 = at(5);
    });
    m("GeneradorNubes", worldRoot)->addWith<GeneradorNubes>([&](GeneradorNubes& g) {
        g.nube = t.cloud;
        g.ubicacion = spawn;
    });
    m("GeneradorAves", worldRoot)->addWith<BerdCreador>([&](BerdCreador& g) {
        // Right-side flocks fly left and left-side ones fly right, so swapping either pair would
        // send birds away from the columns.
        g.aves = t.birdsRight;
        g.avesLeft = t.birdsLeft;
        g.ubicacion = avesDer;
        g.ubicacionLeft = avesIzq;
    });
    m("GeneradorPoder", worldRoot)->addWith<PoderGenerador>([&](PoderGenerador& g) {
        g.ubicacion = spawn;
        g.ActivaPoder = t.powerUpItem;
    });
    // Missiles become children of this object, looked up by its name.
    m("GeneradorAlien", worldRoot)->addWith<AlienGenerador>([&](AlienGenerador& g) {
        g.ubicacion = alienAncla;
        g.player = player;
        // The alien, when there is one, takes index 0 and the enemies follow in template order;
        // without it they start at 0.
        if (t.alien) g.enemigos.push_back(t.alien);
        for (const auto& e : t.enemies) g.enemigos.push_back(e);
    });
}

}  // namespace cumulo::content
