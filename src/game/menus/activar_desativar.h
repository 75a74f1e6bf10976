#pragma once
#include "engine/object.h"

namespace cumulo {

// The general panel switch: a tap shows up to two objects and hides up to
// two; optionally it also leaves the current run for the main menu.
class ActivarDesativar : public eng::Cloneable<ActivarDesativar, eng::Behaviour> {
public:
    eng::ObjRef activar;
    eng::ObjRef desativar;
    eng::ObjRef activar2;
    eng::ObjRef desativar2;
    bool irToMenuP = false;
    bool soloSinoJuega = false;

    void onTapped() override;
};

}  // namespace cumulo
