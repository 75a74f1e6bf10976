#pragma once
#include "engine/object.h"

namespace cumulo {

// On the character: picking up a power-up item starts one of the three
// powers at random, or banks the item while a power runs.
class ColicionPlayer : public eng::Cloneable<ColicionPlayer, eng::Behaviour> {
public:
    eng::ObjRef rocket, buble, miniRocket;
    eng::ObjRef Efect;
    eng::ObjRef Limpiador;

    void onContact(eng::GameObject& other) override;

    void DesativarEfect();
};

}  // namespace cumulo
