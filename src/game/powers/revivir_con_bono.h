#pragma once
#include "engine/object.h"

namespace cumulo {

// A reward object: each time it is activated (a rewarded video was watched)
// the character is revived for free, then the object hides itself again.
class RevivirConBono : public eng::Cloneable<RevivirConBono, eng::Behaviour> {
public:
    static constexpr float kRegreso = 0.25f;

    eng::ObjRef player;
    eng::TemplatePtr efecto;
    eng::ObjRef menuMuerte;
    eng::ObjRef buttonPausa;
    eng::TemplatePtr detructorBad;

    void onActivated() override { Revivir(); }

private:
    void Revivir();
    void RevivirPlayer();
};

}  // namespace cumulo
