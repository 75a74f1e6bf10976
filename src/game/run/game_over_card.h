#pragma once
// The game-over card's layout: with a new record the badge stands over the
// distance; without one the distance takes the badge's place and a line
// under it says how far the run was from the best.
#include <vector>

#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

class GameOverCard : public eng::Cloneable<GameOverCard, eng::Behaviour> {
public:
    eng::ObjRef badge;           // the new-record badge
    eng::ObjRef distance;        // the run's distance label
    eng::ObjRef toBest;          // "12 m to your best"
    float distanceY = 520;       // under the badge (reference px)
    float distanceAloneY = 400;  // in the badge's place
    // The rows under it, and how far they rise without a badge, so the card
    // has no empty band.
    std::vector<eng::ObjRef> rows;
    float rowsRise = 0;

    void onActivated() override { Layout(); }
    // Late: the card is shown before the game-over step decides on the badge.
    void onLateFrame() override { Layout(); }
    void Layout();

private:
    std::vector<float> rowsY_;  // the rows' places with a badge, taken once
};

}  // namespace cumulo
