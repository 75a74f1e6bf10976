#pragma once
#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// On the death menu: counts 5..1 in real seconds, then ends the run for good
// unless a video or the heart shop holds it open.
class MenuPerder : public eng::Cloneable<MenuPerder, eng::Behaviour> {
public:
    eng::CompRef<eng::TextLabel> txt;
    eng::ObjRef menuP;
    eng::ObjRef newRecord;
    eng::ObjRef pausa;

    void onActivated() override;

private:
    eng::Routine Cuenta();
    void FinDelJuego();
};

}  // namespace cumulo
