// Cumulo's music and sound effects, synthesised in code: no samples, no sound
// fonts. Pure C++ with no platform dependency, so the headless build, the tests
// and a background loader thread can all use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cumulo::synth {

// Rendered audio, 16-bit signed, interleaved by channel.
struct Clip {
    std::vector<int16_t> samples;
    int sampleRate = 0;
    int channels = 0;
    bool loop = false;  // music tracks: the last frame flows into the first
};

// Every known clip id: "music_menu", "music_run", "music_boss", then the effects
// ("sfx_step", "sfx_coin", ...).
std::vector<std::string> clipIds();

bool hasClip(const std::string& id);

// Length in seconds, without rendering. Throws std::invalid_argument for an unknown id.
double clipDuration(const std::string& id);

// Renders a clip in stereo. Deterministic: the same id and rate give the same bytes
// on every call, from any thread. The clip holds llround(clipDuration(id) * sampleRate)
// frames. Throws std::invalid_argument for an unknown id or a rate outside 8000..192000.
Clip render(const std::string& id, int sampleRate = 44100);

}  // namespace cumulo::synth
