#pragma once
// The scene side of our simulated advert network: advances the service with
// real time (so adverts load and play on while the game is paused) and shows
// the advert on screen as a full-screen overlay with a close control.
#include "engine/object.h"

namespace cumulo {

// On an object that stays active for the whole scene.
class AdvertScreen : public eng::Cloneable<AdvertScreen, eng::Behaviour> {
public:
    eng::ObjRef panel;         // the overlay, shown while an advert is on screen
    eng::ObjRef cerrar;        // the close control, shown once the advert may be closed
    eng::ObjRef barra;         // a rewarded video's progress, grows from the left
    eng::ObjRef video;         // shown for a rewarded video only ("watch to the end")
    float barraIzquierda = 0;  // left edge of the bar, reference px
    float barraAncho = 0;      // full width of the bar, reference px

    void onFrame() override;

private:
    // A rewarded video paused the run it revived: closing it goes straight
    // into the resume countdown, as the player came back to play.
    bool revivedUnder_ = false;
    void resumeRevivedRun();
};

// The overlay's close control.
class AdvertCloser : public eng::Cloneable<AdvertCloser, eng::Behaviour> {
public:
    void onTapped() override;
};

}  // namespace cumulo
