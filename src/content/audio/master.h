// Mastering: every clip leaves the synthesiser at a set loudness, under a
// ceiling, free of DC and clicks.
#pragma once

#include "content/audio/dsp.h"
#include "content/audio/synth.h"

namespace cumulo::synth::detail {

// Turns a finished bus into 16-bit stereo: music levelled to its loudness and
// kept circular, effects levelled, high-passed and faded at both ends.
Clip master(Bus& bus, bool music);

}  // namespace cumulo::synth::detail
