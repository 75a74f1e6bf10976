#pragma once
#include "engine/object.h"

namespace cumulo {

// On the game world's root: the in-run interface lives in the canvas, so it
// is shown while a world exists and hidden when the world goes (game over or
// leaving the run).
class RunInterface : public eng::Cloneable<RunInterface, eng::Behaviour> {
public:
    eng::ObjRef interfaz;

    void onActivated() override {
        if (interfaz) interfaz->setActive(true);
    }
    void onDeactivated() override {
        if (interfaz) interfaz->setActive(false);
    }
};

}  // namespace cumulo
