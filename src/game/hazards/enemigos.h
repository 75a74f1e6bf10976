#pragma once
// The shooting enemies: they climb with the character, ease toward its
// column, fire a handful of missiles and then play their closing animation.
// Each draws its volley from a stream of its own, made from the run's seed
// (the n-th enemy of a kind gets the same one in every run of that seed), so
// what the player picks or fires never changes the shots.
#include <cstdint>

#include "engine/components.h"
#include "engine/object.h"
#include "engine/random.h"

namespace cumulo {

// The volley both enemies fire, shot by shot (defined with them).
template <class Tirador>
void siguienteDisparo(Tirador& t);

class Alien : public eng::Cloneable<Alien, eng::Behaviour> {
public:
    static constexpr float kTrackRate = 1.8f;

    eng::TemplatePtr missil;

private:
    eng::ObjRef Generador;

public:
    eng::CompRef<eng::Animator> _animator;

private:
    std::int32_t disparo = 0;
    std::int32_t cantidadADisparar = 3;

public:
    eng::ObjRef Player;
    eng::CompRef<eng::Sprite> spriteAlien;

    void onStart() override;
    void onFrame() override;
    void onContact(eng::GameObject& other) override;

    std::int32_t disparosHechos() const { return disparo; }
    std::int32_t disparosPlaneados() const { return cantidadADisparar; }

private:
    template <class Tirador>
    friend void siguienteDisparo(Tirador& t);
    void Disparar();
    void DispararMisil();
    eng::RandomStream stream_;  // this enemy's own, from the run's seed
};

class Enemigo : public eng::Cloneable<Enemigo, eng::Behaviour> {
public:
    eng::TemplatePtr missil;

private:
    eng::ObjRef Generador;

public:
    eng::CompRef<eng::Animator> _animator;

private:
    std::int32_t disparo = 0;
    std::int32_t cantidadADisparar = 3;

public:
    eng::ObjRef Player;
    eng::ObjRef ubicacionBala;
    std::int32_t DisparosMin = 4;
    std::int32_t DisparosMax = 10;
    float velocidadEnemigo = 1.8f;
    float Rotacion = 0;

    void onStart() override;
    void onFrame() override;
    void onContact(eng::GameObject& other) override;

    std::int32_t disparosHechos() const { return disparo; }
    std::int32_t disparosPlaneados() const { return cantidadADisparar; }

private:
    template <class Tirador>
    friend void siguienteDisparo(Tirador& t);
    void Disparar();
    void DispararMisil();
    eng::RandomStream stream_;  // this enemy's own, from the run's seed
};

}  // namespace cumulo
