#pragma once
#include "engine/object.h"

namespace cumulo {

// The heart revival control on the death menu: a tap spends one heart and
// continues the run; without hearts it opens the heart-buying menu.
class Revivir : public eng::Cloneable<Revivir, eng::Behaviour> {
public:
    static constexpr float kRegreso = 0.25f;  // the character reappears after this

    eng::ObjRef player;
    eng::TemplatePtr efecto;
    eng::ObjRef menuMuerte;
    eng::ObjRef buttonPausa;
    eng::ObjRef munuCorazonBuy;
    eng::TemplatePtr detructorBad;

    void onTapped() override;

private:
    void RevivirPlayer();
};

}  // namespace cumulo
