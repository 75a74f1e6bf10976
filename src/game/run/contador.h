#pragma once
#include "engine/object.h"

namespace cumulo {

// The distance counter: the run's distance follows the height of `ubicacion`.
class Contador : public eng::Cloneable<Contador, eng::Behaviour> {
public:
    eng::ObjRef ubicacion;

    void onFrame() override;
    // Distance for a height: truncated toward zero, plus the start offset of 2.
    static int Distancia(float alturaY);
};

}  // namespace cumulo
