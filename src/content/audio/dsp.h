// The synthesiser's building blocks: oscillators, envelopes, the one-pole
// filter and the stereo mix buffer every song and effect renders into.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cumulo::synth::detail {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Building blocks

// Table sine: std::sin per sample would eat most of the render budget.
constexpr int kSineSize = 4096;
inline const std::array<float, kSineSize + 1>& sineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSineSize));
        return t;
    }();
    return table;
}

// phase in [0, 1)
inline float sine01(float phase) {
    const auto& t = sineTable();
    const float x = phase * kSineSize;
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

inline float wrap01(float p) { return p - std::floor(p); }

// Small deterministic noise source; each sound seeds its own so clips never depend
// on render order.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) * (2.0f / 4294967296.0f) - 1.0f;
    }
};

// Band-limited steps for square and saw; aliasing on the high lead notes is harsh.
inline float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A stereo float mix buffer. Music buffers wrap around, so the tail of the last
// bar rings into the first one and the loop joins seamlessly.
struct Bus {
    std::vector<float> l, r;
    int sr;
    bool wrap;
    std::vector<float> scratch;  // one note at a time
    Bus(size_t frames, int rate, bool wraps) : l(frames, 0.0f), r(frames, 0.0f), sr(rate), wrap(wraps) {}
    size_t size() const { return l.size(); }
};

// Walks the buffer from a start frame, wrapping or stopping at the end.
struct Cursor {
    Bus& b;
    size_t i;
    bool alive = true;
    Cursor(Bus& bus, int64_t start) : b(bus), i(0) {
        const auto n = static_cast<int64_t>(bus.size());
        // Dead on an empty buffer, or outside a buffer that does not wrap.
        if (n == 0 || (!bus.wrap && (start < 0 || start >= n))) {
            alive = false;
        } else if (bus.wrap) {
            i = static_cast<size_t>(((start % n) + n) % n);
        } else {
            i = static_cast<size_t>(start);
        }
    }
    void put(float left, float right) {
        b.l[i] += left;
        b.r[i] += right;
        if (++i == b.size()) {
            if (b.wrap)
                i = 0;
            else
                alive = false;
        }
    }
};

inline void panGains(float pan, float& gl, float& gr) {
    const float a = static_cast<float>((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi / 4.0);
    gl = std::cos(a) * 1.41421356f;
    gr = std::sin(a) * 1.41421356f;
}

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Voice {
    Wave wave = Wave::Square;
    float duty = 0.5f;
    float attack = 0.005f;  // s, linear
    float decay = 0.2f;     // s, time constant toward the sustain level
    float sustain = 0.6f;
    float release = 0.05f;  // s, linear
    float gain = 0.3f;
    float pan = 0.0f;
    float lowpass = 0.0f;  // Hz, 0 = open
    float vibrato = 0.0f;  // semitones
    float vibratoRate = 5.5f;
    float vibratoDelay = 0.2f;
    float detune = 0.0f;  // cents of a second, equal oscillator; 0 = single
    float slide = 0.0f;   // semitones per second of pitch glide (effects)
};

template <Wave W>
inline float oscillate(float t, float dt, float duty, Noise& noise) {
    if constexpr (W == Wave::Sine) {
        return sine01(t);
    } else if constexpr (W == Wave::Triangle) {
        return 4.0f * std::fabs(t - 0.5f) - 1.0f;
    } else if constexpr (W == Wave::Saw) {
        return 2.0f * t - 1.0f - polyBlep(t, dt);
    } else if constexpr (W == Wave::Square) {
        float v = t < duty ? 1.0f : -1.0f;
        v += polyBlep(t, dt);
        float t2 = t + 1.0f - duty;
        if (t2 >= 1.0f) t2 -= 1.0f;
        v -= polyBlep(t2, dt);
        return v - (2.0f * duty - 1.0f);  // remove the pulse's own DC
    } else {
        (void)t, (void)dt, (void)duty;
        return noise.next();
    }
}

constexpr size_t kLanes = 8;

// Adds a mono buffer into the bus at a frame, panned; wraps or clips at the end.
void addMono(Bus& bus, int64_t start, const float* src, size_t len, float gl, float gr);

// One note, unpanned: gate frames of held sound, then the release.
void synthNote(std::vector<float>& buf, int rate, int64_t gate, double freq, const Voice& v, float vel,
               uint32_t seed);

// One note mixed into the bus at its voice's pan.
void playTone(Bus& bus, int64_t start, int64_t gate, double freq, const Voice& v, float vel, uint32_t seed = 1);

double midiToHz(int midi);

// Seconds to whole frames at the bus's rate.
inline int64_t sec(const Bus& b, double s) { return std::llround(s * b.sr); }

}  // namespace cumulo::synth::detail
