#pragma once
#include "engine/object.h"

namespace cumulo {

// A control that asks for a rewarded video; `premio` is the reward object the
// video activates once it has been watched.
class AdsAndroidSolicitarBono : public eng::Cloneable<AdsAndroidSolicitarBono, eng::Behaviour> {
public:
    eng::ObjRef premio;

    void onTapped() override;
};

// Shows `ads` (the video control) only while a rewarded video is ready and,
// with `validarFechaCorazon`, only until the daily video reward was granted.
// Sits on an object that stays active, not on `ads` itself.
class DisponibleVideo : public eng::Cloneable<DisponibleVideo, eng::Behaviour> {
public:
    eng::ObjRef ads;
    bool validarFechaCorazon = false;

    void onFrame() override;
};

}  // namespace cumulo
