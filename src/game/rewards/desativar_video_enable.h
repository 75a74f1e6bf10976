#pragma once
#include "engine/object.h"
#include "game/run/partida_actual.h"

namespace cumulo {

// On a panel that holds the death countdown open (a video, the heart shop):
// closing it lets the countdown end the run again.
class DesativarVideoEnable : public eng::Cloneable<DesativarVideoEnable, eng::Behaviour> {
public:
    void onDeactivated() override;
};

}  // namespace cumulo
