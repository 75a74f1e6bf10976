/*
 * Renders three percussion sounds as mono buffers, sample by sample, at the given rate. Each
 * function multiplies its source by a decaying level and by the gains from edges(): a sine of
 * falling pitch in kick, filtered noise in hat, a mix of noise and steady sine in snare. Decay
 * factors are computed once and multiplied in per sample, which keeps exp out of the loops.
 */
#include "content/audio/drums.h"

#include "content/audio/dsp.h"

namespace cumulo::synth::detail {

namespace {
// A hit's gains at sample k of len: rising over the first `att` samples and
// falling over the last `tail`, so that neither end clicks.
struct Edges {
    float in, out;
};
// With att 4 the rise is 0.25, 0.5, 0.75, 1. With len 100 and tail 4, samples 97 to 99 get 0.75,
// 0.5 and 0.25.
Edges edges(int64_t k, int64_t len, int64_t att, int64_t tail) {
    return {k < att ? static_cast<float>(k + 1) / static_cast<float>(att) : 1.0f,
            k > len - tail ? static_cast<float>(len - k) / static_cast<float>(tail) : 1.0f};
}
}  // namespace

std::vector<float> kick(int rate) {
    const float sr = static_cast<float>(rate);
    const int64_t len = std::llround(0.28 * sr);
    const int64_t att = std::max<int64_t>(1, std::llround(0.0015 * sr));
    const float ampMul = std::exp(-1.0f / (0.085f * sr));
    const float sweepMul = std::exp(-1.0f / (0.03f * sr));
    float sweep = 120.0f, amp = 1.0f, p = 0.0f;
    std::vector<float> buf(static_cast<size_t>(len));
    for (int64_t k = 0; k < len; ++k) {
        const auto [a, tail] = edges(k, len, att, att * 4);
        const float s = sine01(p) * amp * a * tail * 0.9f;
        // The pitch starts at 165 Hz and sinks towards 45 Hz as sweep decays.
        p += (45.0f + sweep) / sr;
        if (p >= 1.0f) p -= 1.0f;
        sweep *= sweepMul;
        amp *= ampMul;
        buf[static_cast<size_t>(k)] = s;
    }
    return buf;
}

std::vector<float> snare(int rate, uint32_t seed) {
    const float sr = static_cast<float>(rate);
    const int64_t len = std::llround(0.2 * sr);
    const int64_t att = std::max<int64_t>(1, std::llround(0.001 * sr));
    const float nMul = std::exp(-1.0f / (0.045f * sr));
    const float bMul = std::exp(-1.0f / (0.03f * sr));
    const float hpk = 1.0f - std::exp(static_cast<float>(-2.0 * kPi) * 900.0f / sr);
    Noise noise(seed);
    float na = 1.0f, ba = 1.0f, p = 0.0f, lp = 0.0f;
    std::vector<float> buf(static_cast<size_t>(len));
    for (int64_t k = 0; k < len; ++k) {
        const auto [a, tail] = edges(k, len, att, att * 8);
        const float n = noise.next();
        // lp follows the slow part of the noise, so n - lp keeps what lies roughly above 900 Hz.
        lp += hpk * (n - lp);
        const float s = ((n - lp) * na * 0.55f + sine01(p) * ba * 0.45f) * a * tail;
        p += 190.0f / sr;
        if (p >= 1.0f) p -= 1.0f;
        na *= nMul;
        ba *= bMul;
        buf[static_cast<size_t>(k)] = s;
    }
    return buf;
}

std::vector<float> hat(int rate, bool open, uint32_t seed) {
    const float sr = static_cast<float>(rate);
    const float tau = open ? 0.07f : 0.014f;
    // Six time constants let the level fall to about 0.25% before the end: 0.42 s open, 0.084 s
    // closed.
    const int64_t len = std::llround(tau * 6 * sr);
    const int64_t att = std::max<int64_t>(1, std::llround(0.0008 * sr));
    const float mul = std::exp(-1.0f / (tau * sr));
    const float lpk = 1.0f - std::exp(static_cast<float>(-2.0 * kPi) * 6000.0f / sr);
    Noise noise(seed);
    float amp = 1.0f, lp = 0.0f;
    std::vector<float> buf(static_cast<size_t>(len));
    for (int64_t k = 0; k < len; ++k) {
        const auto [a, tail] = edges(k, len, att, att * 8);
        const float n = noise.next();
        lp += lpk * (n - lp);
        const float s = (n - lp) * amp * a * tail;
        amp *= mul;
        buf[static_cast<size_t>(k)] = s;
    }
    return buf;
}

}  // namespace cumulo::synth::detail
