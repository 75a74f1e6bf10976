#pragma once
#include "engine/object.h"

namespace cumulo {

// The first behaviour of the scene: clears the temporary files a cut-off
// save left beside any of the game's files, loads the saved records, starts both
// advert services, copies the saved audio switches into the settings holder,
// keeps the screen on, and re-checks the rewarded video every 250 seconds of
// game time from 400 seconds on, for as long as its object exists.
class LoadData : public eng::Cloneable<LoadData, eng::Behaviour> {
public:
    void onCreated() override;

    void ReiniciarBono();
};

}  // namespace cumulo
