#pragma once
#include "engine/object.h"

namespace cumulo {

// On the character: a hazard contact without a running power is a death.
class Perder : public eng::Cloneable<Perder, eng::Behaviour> {
public:
    static constexpr float kMenuDelay = 2.0f;
    static constexpr float kRumbleStrength = 0.6f;
    static constexpr int kRumbleMilliseconds = 250;
    static constexpr float kExplosionLife = 5.0f;

    eng::TemplatePtr Esplocion;
    eng::ObjRef Player;
    eng::ObjRef menuPerdio;
    eng::ObjRef buttonPausa;

    void onCreated() override;
    void onContact(eng::GameObject& other) override;
    void ShowMenuPerder();
};

}  // namespace cumulo
