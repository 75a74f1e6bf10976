/*
 * Synthesises single notes and mixes mono buffers into a stereo bus. playTone is the whole path:
 * synthNote writes the note into bus.scratch, panGains gives the two channel gains, and addMono
 * adds the result to the bus. The oscillator's settings become template arguments, so the sample
 * loop carries no test for features a voice does not use. Notes on one bus share its scratch
 * buffer, so they must be rendered one after another.
 */
#include "content/audio/dsp.h"

namespace cumulo::synth::detail {
namespace {

template <Wave W, bool Detune, bool Moving>
void oscillatorRun(float* out, size_t total, float dt, const Voice& v, float sr, uint32_t seed) {
    const auto vibStart = static_cast<size_t>(std::llround(v.vibratoDelay * sr));
    const float vibDepth = v.vibrato * 0.0578f;
    const float vibInc = v.vibratoRate / sr;
    // The slide is in semitones per second: at 12, the factors multiply up to a doubled frequency
    // after sr samples.
    const float slideMul = std::pow(2.0f, v.slide / 12.0f / sr);
    // Detune is in cents, so 1200 puts the second oscillator an octave up.
    const float ratio2 = std::pow(2.0f, v.detune / 1200.0f);
    float p1 = 0.0f, p2 = 0.0f, vp = 0.0f;
    Noise noise(seed);
    for (size_t k = 0; k < total; ++k) {
        // d starts afresh from dt each sample, so vibrato swings around the pitch without adding
        // up, while the slide accumulates in dt.
        float d = dt;
        if constexpr (Moving) {
            if (vibDepth > 0.0f && k >= vibStart) {
                d *= 1.0f + vibDepth * sine01(vp);
                vp += vibInc;
                if (vp >= 1.0f) vp -= 1.0f;
            }
            // Keeps the first oscillator's step under half a cycle per sample, however far the
            // slide has raised dt.
            d = std::min(d, 0.45f);
            dt *= slideMul;
        }
        float s = oscillate<W>(p1, d, v.duty, noise);
        p1 += d;
        if (p1 >= 1.0f) p1 -= 1.0f;
        if constexpr (Detune) {
            const float d2 = d * ratio2;
            // Halving the sum keeps two oscillators at the level of one.
            s = 0.5f * (s + oscillate<W>(p2, d2, v.duty, noise));
            p2 += d2;
            if (p2 >= 1.0f) p2 -= 1.0f;
        }
        out[k] *= s;
    }
}

template <Wave W>
void runWave(const Voice& v, float* out, size_t total, float dt, float sr, uint32_t seed) {
    const bool detune = v.detune != 0.0f;
    // A negative vibrato counts as none; slide works in both directions.
    const bool moving = v.vibrato > 0.0f || v.slide != 0.0f;
    if (detune && moving)
        oscillatorRun<W, true, true>(out, total, dt, v, sr, seed);
    else if (detune)
        oscillatorRun<W, true, false>(out, total, dt, v, sr, seed);
    else if (moving)
        oscillatorRun<W, false, true>(out, total, dt, v, sr, seed);
    else
        oscillatorRun<W, false, false>(out, total, dt, v, sr, seed);
}

void runOscillator(const Voice& v, float* out, size_t total, float dt, float sr, uint32_t seed) {
    switch (v.wave) {
        case Wave::Sine:
            runWave<Wave::Sine>(v, out, total, dt, sr, seed);
            break;
        case Wave::Triangle:
            runWave<Wave::Triangle>(v, out, total, dt, sr, seed);
            break;
        case Wave::Square:
            runWave<Wave::Square>(v, out, total, dt, sr, seed);
            break;
        case Wave::Saw:
            runWave<Wave::Saw>(v, out, total, dt, sr, seed);
            break;
        case Wave::Noise:
            runWave<Wave::Noise>(v, out, total, dt, sr, seed);
            break;
    }
}

}  // namespace

// Adds a mono buffer into the bus at a frame, panned; wraps or clips at the end.
void addMono(Bus& bus, int64_t start, const float* src, size_t len, float gl, float gr) {
    const auto n = static_cast<int64_t>(bus.size());
    if (n == 0) return;
    if (bus.wrap) {
        // The second modulo brings negative starts into range: with n 10, -3 becomes 7.
        start = ((start % n) + n) % n;
    } else if (start < 0 || start >= n) {
        // Without wrap, a sound starting before frame 0 is dropped whole, not trimmed.
        return;
    }
    size_t done = 0;
    auto i = static_cast<size_t>(start);
    while (done < len) {
        // Each chunk stops at the end of the bus. With 10 frames, start 7 and len 5, three samples
        // go to frames 7 to 9 and the other two to frames 0 and 1. A source longer than the bus
        // goes round again and adds to itself.
        const size_t chunk = std::min(len - done, bus.size() - i);
        float* l = bus.l.data() + i;
        float* r = bus.r.data() + i;
        const float* s = src + done;
        // Fixed-width inner blocks: the compiler turns these into vector code at -O2.
        size_t k = 0;
        for (; k + kLanes <= chunk; k += kLanes) {
            // Load everything before storing anything, so possible aliasing cannot
            // block the vector code.
            float a[kLanes], b[kLanes], c[kLanes];
            for (size_t j = 0; j < kLanes; ++j) c[j] = s[k + j];
            for (size_t j = 0; j < kLanes; ++j) a[j] = l[k + j];
            for (size_t j = 0; j < kLanes; ++j) b[j] = r[k + j];
            for (size_t j = 0; j < kLanes; ++j) {
                a[j] += c[j] * gl;
                b[j] += c[j] * gr;
            }
            for (size_t j = 0; j < kLanes; ++j) l[k + j] = a[j];
            for (size_t j = 0; j < kLanes; ++j) r[k + j] = b[j];
        }
        // The samples left over when the chunk is not a multiple of kLanes.
        for (; k < chunk; ++k) {
            l[k] += s[k] * gl;
            r[k] += s[k] * gr;
        }
        done += chunk;
        i = 0;
        if (!bus.wrap) break;
    }
}

// One note, unpanned: gate frames of held sound, then the release.
void synthNote(std::vector<float>& buf, int rate, int64_t gate, double freq, const Voice& v, float vel,
               uint32_t seed) {
    const float sr = static_cast<float>(rate);
    // At least one sample each, because both lengths are used as divisors below.
    const int64_t att = std::max<int64_t>(1, std::llround(v.attack * sr));
    const int64_t rel = std::max<int64_t>(1, std::llround(v.release * sr));
    // One held sample at least, so e has a level for the release to start from.
    gate = std::max<int64_t>(gate, 1);
    const auto total = static_cast<size_t>(gate + rel);
    buf.resize(total);

    // Envelope first, then the oscillator multiplies into it, then the filter.
    const float decMul = v.decay > 0 ? std::exp(-1.0f / (v.decay * sr)) : 0.0f;
    const float amp = v.gain * vel;
    // With no decay decMul is 0, so ex drops to 0 after the first sample and the level goes
    // straight to sustain.
    float ex = 1.0f, e = 0.0f;
    const float invAtt = 1.0f / static_cast<float>(att);
    // A gate shorter than the attack cuts the rise: with att 100, gate 50 and sustain 1, the
    // release starts from half level.
    const int64_t rise = std::min(att, gate);
    for (int64_t k = 0; k < rise; ++k) {
        e = static_cast<float>(k + 1) * invAtt * (v.sustain + (1.0f - v.sustain) * ex);
        ex *= decMul;
        buf[static_cast<size_t>(k)] = e * amp;
    }
    for (int64_t k = rise; k < gate; ++k) {
        e = v.sustain + (1.0f - v.sustain) * ex;
        ex *= decMul;
        buf[static_cast<size_t>(k)] = e * amp;
    }
    // A straight line from the last held level, whatever it was, reaching zero on the final sample
    // so the note ends without a step.
    const float relStep = e * amp / static_cast<float>(rel);
    for (int64_t k = 0; k < rel; ++k)
        buf[static_cast<size_t>(gate + k)] = e * amp - relStep * static_cast<float>(k + 1);

    const float dt = static_cast<float>(freq / sr);
    runOscillator(v, buf.data(), total, dt, sr, seed);
    if (v.lowpass > 0) {
        // One-pole low-pass, two samples per step so the feedback chain is half as long.
        const float b = 1.0f - std::exp(static_cast<float>(-2.0 * kPi) * v.lowpass / sr);
        const float a = 1.0f - b, a2 = a * a, ab = a * b;
        float lp = 0.0f;
        size_t k = 0;
        for (; k + 1 < total; k += 2) {
            const float x0 = buf[k], x1 = buf[k + 1];
            const float y0 = a * lp + b * x0;
            // The one-sample rule y1 = a * y0 + b * x1 with y0 written out, so lp depends on the
            // previous pair and does not wait for y0.
            lp = a2 * lp + (ab * x0 + b * x1);
            buf[k] = y0;
            buf[k + 1] = lp;
        }
        // An odd total leaves one sample for the plain form.
        for (; k < total; ++k) {
            lp = a * lp + b * buf[k];
            buf[k] = lp;
        }
    }
}

// The note lasts gate plus release frames, so it sounds on past start + gate and may overlap the
// next one.
void playTone(Bus& bus, int64_t start, int64_t gate, double freq, const Voice& v, float vel, uint32_t seed) {
    synthNote(bus.scratch, bus.sr, gate, freq, v, vel, seed);
    float gl, gr;
    panGains(v.pan, gl, gr);
    addMono(bus, start, bus.scratch.data(), bus.scratch.size(), gl, gr);
}

// Note 69 gives 440 Hz, and each 12 notes double it: 81 gives 880.
double midiToHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace cumulo::synth::detail
