#pragma once
// Warning markers at the top of the screen: while a hazard ("Malo") waits just
// above the view in a column, that column's marker blinks at the top edge, so
// the player has time to choose a way before the hazard scrolls in.
#include "engine/object.h"

namespace cumulo {

class HazardWarning : public eng::Cloneable<HazardWarning, eng::Behaviour> {
public:
    eng::ObjRef marcas[3];  // one marker per column, left to right
    float columnasX[3] = {-1.9f, 0.0f, 1.9f};
    float anchoColumna = 0.95f;  // half width of a column
    float alcance = 8.0f;        // how far above the view a hazard is announced
    float margen = 2.2f;         // the marker's centre below the view's top edge, clear of the counters
    float parpadeo = 0.25f;      // seconds per blink phase
    void onFrame() override;
};

}  // namespace cumulo
