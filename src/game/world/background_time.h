#pragma once
// Time of day and random looks for the backdrop, and the sky that carries them.
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/object.h"
#include "engine/random.h"

namespace cumulo {

// Alternates the evening and night looks at random intervals of game time.
class CambioTiempo : public eng::Cloneable<CambioTiempo, eng::Behaviour> {
public:
    eng::CompRef<eng::Animator> _animator;  // on "Camaras13", taken at start

    void onStart() override;
    void PonerNoche();
    void PonerTarde();

private:
    // Its own stream, so the time of day (which runs through menus and runs
    // alike) takes nothing from the draws of a run.
    eng::RandomStream azar_;
};

// Gives its object one of the first three sprites at random when it starts.
class SelectSprites : public eng::Cloneable<SelectSprites, eng::Behaviour> {
public:
    std::string item1, item2, item3, item4, item5;
    std::int32_t CantidadItem = 3;

    void onStart() override;
};

// The sky: keeps itself centred on the main camera, and hands every trigger
// the time-of-day animator receives on to the animators of its overlay
// layers (an animator only fades its own object's picture).
class Sky : public eng::Cloneable<Sky, eng::Behaviour> {
public:
    eng::CompRef<eng::Animator> tiempo;              // the animator the time of day drives
    std::vector<eng::CompRef<eng::Animator>> capas;  // overlay layers that follow it

    void onStart() override;
    void onFrame() override;

private:
    std::size_t vistos_ = 0;  // triggers of `tiempo` already handed on
};

}  // namespace cumulo
