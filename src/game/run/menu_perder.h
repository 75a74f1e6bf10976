#pragma once
#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// On the death menu: counts 5..1 in real seconds, then ends the run for good
// unless a video holds it open. While the heart shop covers the card the
// count stands still, so closing the shop (or buying there) comes back to
// the digit the player left, with its whole second.
class MenuPerder : public eng::Cloneable<MenuPerder, eng::Behaviour> {
public:
    eng::CompRef<eng::TextLabel> txt;
    eng::ObjRef menuP;
    eng::ObjRef newRecord;
    eng::ObjRef pausa;
    eng::ObjRef heartShop;  // holds the count while it shows

    void onActivated() override;

private:
    static constexpr double kTimeEps = 1e-6;  // as the engine's own waits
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
