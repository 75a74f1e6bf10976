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

    // The time of day as it stands, and the switches to come: a replay puts
    // back the one its run started with, so the run is seen under its own
    // sky and changes it at the same moments; the menu's comes back after.
    enum class Look { Day, Evening, Night };
    struct Snapshot {
        Look look = Look::Day;
        double left = 60;        // game seconds to the next switch
        bool nextNight = true;   // that switch brings the night
        eng::RandomStream azar;  // the draws of the switches after it
    };
    Snapshot snapshot() const;
    // Shows the look at once (no blend) and schedules its next switch.
    void restore(const Snapshot& s);
    Look look() const { return look_; }

    // Looks shown at once, by trigger of the time-of-day animator (the sky's
    // layers have a clip for each).
    static constexpr const char* kLookDay = "LookDay";
    static constexpr const char* kLookEvening = "LookEvening";
    static constexpr const char* kLookNight = "LookNight";

    // The scene's one time of day, or null.
    static CambioTiempo* inScene();

private:
    void schedule(bool night, float delay);

    // Its own stream, so the time of day (which runs through menus and runs
    // alike) takes nothing from the draws of a run.
    eng::RandomStream azar_;
    Look look_ = Look::Day;
    double dueAt_ = 0;  // game time of the next switch
    bool nextNight_ = true;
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
