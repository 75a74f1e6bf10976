#pragma once
// Objects that move on their own: birds crossing the play area, slow
// droppers, spinners, and the enemies' missiles.
#include <cstdint>
#include <string>

#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// Flies across the play area; once hit it tumbles and drifts away slower.
class Bird final : public eng::Cloneable<Bird, eng::Behaviour> {
public:
    float velocidad = 0.5f;  // per frame, not per second
    bool Left = true;
    eng::CompRef<eng::Sprite> _bird;
    eng::CompRef<eng::Animator> _animator;
    bool isVivo = true;

    void onStart() override;
    void onFrame() override;
    void onContact(eng::GameObject& other) override;
};

// Lowers its object steadily.
class RocketSombrilla : public eng::Cloneable<RocketSombrilla, eng::Behaviour> {
public:
    float velocidad = 0.1f;
    void onFrame() override;
};

// Spins its object (counter-clockwise for positive speeds).
class GirarContinua : public eng::Cloneable<GirarContinua, eng::Behaviour> {
public:
    std::int32_t speed = 400;
    void onFrame() override;
};

// Marks a bad item; it has nothing to do.
class ItemMalo : public eng::Cloneable<ItemMalo, eng::Behaviour> {};

// A missile flies at a fixed speed along its heading: straight down at
// rotation 0, turned counter-clockwise by positive rotations. A missile that
// lives `vida` seconds without meeting anything is removed.
class MissileMover : public eng::Cloneable<MissileMover, eng::Behaviour> {
public:
    float velocidad = 2.5f;
    float vida = 0;  // 0 or less: no time limit
    void onStart() override;
    void onFrame() override;
};

// Flaps a bird's wings by swapping two pictures; a hit bird shows its hit
// picture from then on.
class BirdFlap : public eng::Cloneable<BirdFlap, eng::Behaviour> {
public:
    std::string vuelo1 = "bird_fly_1";
    std::string vuelo2 = "bird_fly_2";
    std::string golpe = "bird_hit";
    float periodo = 0.15f;
    void onFrame() override;

private:
    float t_ = 0;
};

}  // namespace cumulo
