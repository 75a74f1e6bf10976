#pragma once
// The world's spawners. Each repeating one is a chain of timed invocations
// that re-schedules itself whatever the state of the run; `conVida` only
// decides whether a tick creates anything. Copies become children of the
// spawner's own object, which stays still, so the character climbs past them.
#include <cstdint>
#include <vector>

#include "engine/components.h"
#include "engine/object.h"
#include "engine/random.h"

namespace cumulo {

// Lanes of coins and power-up items, around the centre line.
inline constexpr float kCarrilX[3] = {-1.69f, 0.0f, 1.69f};

// Coin columns: one lane, 5 to 49 coins 0.8 apart above the anchor.
class CoinGenerador : public eng::Cloneable<CoinGenerador, eng::Behaviour> {
public:
    static constexpr float kPaso = 0.8f;
    eng::ObjRef ubicacion;
    eng::TemplatePtr coin;
    void onStart() override;

private:
    void GenerarCoin();
    eng::RandomStream azar_;  // this spawner's own, from the run's seed
};

// Combinations of bad items on the centre line; an empty draw falls back to item6.
class CombGenerador : public eng::Cloneable<CombGenerador, eng::Behaviour> {
public:
    static constexpr float kPrimera = 3.0f;
    eng::ObjRef ubicacion;
    eng::TemplatePtr item1, item2, item3, item4, item5, item6;
    void onStart() override;

private:
    void GenerarCombBad();
    eng::RandomStream azar_;  // this spawner's own, from the run's seed
};

// One bad-item slot: picks one of eight templates once, when it starts; an
// empty draw falls back to item8. Without item1 the slot creates nothing.
class ItemBadCreate : public eng::Cloneable<ItemBadCreate, eng::Behaviour> {
public:
    eng::TemplatePtr item1, item2, item3, item4, item5, item6, item7, item8;
    std::int32_t CantidadItem = 8;
    void onStart() override;
    void InstancialItem(const eng::TemplatePtr& item);
};

// Clouds at a random x across the play area.
class GeneradorNubes : public eng::Cloneable<GeneradorNubes, eng::Behaviour> {
public:
    static constexpr float kPrimera = 2.0f;
    static constexpr float kAncho = 2.3f;
    eng::TemplatePtr nube;
    eng::ObjRef ubicacion;
    void onStart() override;
    void InstancialNubes();

private:
    eng::RandomStream azar_;  // this spawner's own, from the run's seed
};

// Flocks of one to three birds, from the right or the left side.
class BerdCreador : public eng::Cloneable<BerdCreador, eng::Behaviour> {
public:
    static constexpr float kPrimera = 10.0f;
    static constexpr float kSeparacion = 2.0f;
    std::vector<eng::TemplatePtr> aves;
    std::vector<eng::TemplatePtr> avesLeft;
    eng::ObjRef ubicacion;
    eng::ObjRef ubicacionLeft;
    void onStart() override;

private:
    void GenerarAves();
    void GenerarAvesR();
    void GenerarAvesLeft();
    void Bandada(const std::vector<eng::TemplatePtr>& lista, const eng::ObjRef& ancla, float paso);
    eng::RandomStream azar_;  // this spawner's own, from the run's seed
};

// Power-up pick-ups in one of the three lanes.
class PoderGenerador : public eng::Cloneable<PoderGenerador, eng::Behaviour> {
public:
    eng::ObjRef ubicacion;
    eng::TemplatePtr ActivaPoder;
    void onStart() override;

private:
    void GenerarPoder();
    eng::RandomStream azar_;  // this spawner's own, from the run's seed
};

// Enemies from distance 400 on, one per threshold, 5 seconds after it is
// passed. The list is walked in order once, then picked at random.
class AlienGenerador : public eng::Cloneable<AlienGenerador, eng::Behaviour> {
public:
    static constexpr std::int32_t kPrimerUmbral = 400;
    static constexpr float kRetraso = 5.0f;
    eng::ObjRef ubicacion;
    eng::ObjRef player;
    std::vector<eng::TemplatePtr> enemigos;
    std::int32_t enemigo = 0;

    void onStart() override;
    void onFrame() override;

    std::int32_t umbral() const { return cuandoMostrar; }
    bool aleatorio() const { return isAleatorio; }

private:
    void CrearAlien();
    std::int32_t cuandoMostrar = kPrimerUmbral;
    bool isAleatorio = false;
    eng::RandomStream azar_;  // this spawner's own, from the run's seed
};

}  // namespace cumulo
