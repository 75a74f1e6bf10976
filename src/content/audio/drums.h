// The drum kit: each sound is rendered once per track and reused for every hit.
#pragma once

#include <cstdint>
#include <vector>

namespace cumulo::synth::detail {

std::vector<float> kick(int rate);
std::vector<float> snare(int rate, uint32_t seed);
std::vector<float> hat(int rate, bool open, uint32_t seed);

}  // namespace cumulo::synth::detail
