// The sound effects: short, dense sounds on a non-wrapping bus.
#pragma once

#include "content/audio/dsp.h"

namespace cumulo::synth::detail {

void renderStep(Bus& b);
void renderCoin(Bus& b);
void renderExplosion(Bus& b);
void renderPowerup(Bus& b);
// A short falling blip: the interface's press and back sounds.
void renderPop(Bus& b, float f0, float f1, float gain);
void renderTick(Bus& b);
void renderDeath(Bus& b);
void renderRevive(Bus& b);
void renderMissile(Bus& b);
void renderBird(Bus& b);

}  // namespace cumulo::synth::detail
