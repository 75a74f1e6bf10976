#pragma once
#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// Steering of the character: a sideways drag steps between three columns;
// the character eases toward its column and climbs at the run's speed.
class Control : public eng::Cloneable<Control, eng::Behaviour> {
public:
    static constexpr float kLeftX = -1.9f;
    static constexpr float kCenterX = 0.0f;
    static constexpr float kRightX = 1.9f;

    eng::CompRef<eng::Collider> rg2D;
    eng::Vec2 clickIni;
    eng::Vec2 ClickFinal;
    bool mousePresionado = false;
    eng::Vec2 derecha;
    bool left = false;
    bool rigth = false;
    bool center = true;
    bool volar = false;
    bool isAndroid = false;
    eng::ObjRef jet;
    eng::ObjRef jetFlip;
    eng::CompRef<eng::AudioSource> audio;
    eng::CompRef<eng::Sprite> sprite;

    void onCreated() override;
    void onStart() override;
    void onActivated() override;
    void onFrame() override;

    void IniciarVolar();
    void Volar();

private:
    void ControlAndroid();
    void ControlPC();
    void TrackPress(eng::Vec2 screenPos);
    void StepRight();
    void StepLeft();
    void PlayStep();
    void MoverPlayer();
    static eng::Vec2 ToWorld(eng::Vec2 screenPos);
};

}  // namespace cumulo
