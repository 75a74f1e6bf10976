#pragma once
// The run start's flight: between the play tap and the world's creation the
// menu's character leaves the sliding menu and flies down to the spot where
// the run's character appears, so no frame of the lead-in is an empty sky.
#include "engine/object.h"

namespace cumulo {

class StartFlight : public eng::Cloneable<StartFlight, eng::Behaviour> {
public:
    eng::ObjRef personajeMenu;     // hidden while the flight shows its own picture
    eng::ObjRef figura1, figura2;  // the flying pictures of the two characters (children of this object)
    eng::Vec2 desde{360, 625}, hasta{360, 973};  // reference pixels
    float escalaFinal = 0.88f;                   // the run's character is a little smaller than the menu's
    float duracion = 1.5f;                       // the lead-in
    void onFrame() override;

private:
    bool volando_ = false;
    double inicio_ = 0;
};

}  // namespace cumulo
