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

// The host is going away (a browser tab hidden or closed) with the death menu
// up: the coins picked up so far are added to the saved coins and saved now,
// as the run's end would add them; that end then adds only the coins picked
// up after this. Nothing while the character flies (leaving a live run loses
// its coins) or in a watched replay.
void bankRunCoins();

}  // namespace cumulo
