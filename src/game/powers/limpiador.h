#pragma once
#include "engine/object.h"

namespace cumulo {

// The clearing sweep: each time its object shows, the clearing zone (whose
// own destroyers do the clearing) is switched on for one second.
class Limpiador : public eng::Cloneable<Limpiador, eng::Behaviour> {
public:
    static constexpr float kDuracion = 1.0f;

    eng::ObjRef limpiador;  // the clearing zone; may be empty

    void onActivated() override;

    void limpiar();
};

}  // namespace cumulo
