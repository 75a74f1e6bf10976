#include "content/audio/master.h"

namespace cumulo::synth::detail {
namespace {

// Music sits about 4 dB under the effects so coins and hits read over it.
constexpr float kMusicRms = 0.158f;   // -16 dBFS
constexpr float kEffectRms = 0.251f;  // -12 dBFS
constexpr float kCeiling = 0.85f;     // -1.4 dBFS
constexpr float kKnee = 0.5f;

// Soft knee toward the ceiling: nothing ever reaches full scale. Written without
// calls or early returns so the loops over whole tracks vectorise.
inline float limit(float x) {
    const float a = std::fabs(x);
    const float u = (a - kKnee) * (1.0f / (kCeiling - kKnee));
    const float soft = kKnee + (kCeiling - kKnee) * u / (1.0f + u);
    const float y = a <= kKnee ? a : soft;
    return x < 0.0f ? -y : y;
}

// How the finished signal is derived from the mix: (x - offset) * gain, then the limiter.
struct Master {
    float offsetL = 0, offsetR = 0, gain = 1;
};

double limitedRms(const Bus& b, const Master& m, size_t stride) {
    double acc = 0;
    size_t count = 0;
    for (size_t i = 0; i < b.size(); i += stride) {
        const float l = limit((b.l[i] - m.offsetL) * m.gain), r = limit((b.r[i] - m.offsetR) * m.gain);
        acc += static_cast<double>(l) * l + static_cast<double>(r) * r;
        count += 2;
    }
    return count ? std::sqrt(acc / static_cast<double>(count)) : 0.0;
}

struct Stats {
    double sum = 0, sumSq = 0;
    float lo = 0, hi = 0;
};

// Sums in float lanes over short blocks, then in double: fast and still exact enough.
Stats stats(const std::vector<float>& x) {
    Stats st;
    constexpr size_t kBlock = 1024;
    for (size_t i = 0; i < x.size(); i += kBlock) {
        const size_t e = std::min(x.size(), i + kBlock);
        float s[kLanes] = {}, q[kLanes] = {}, lo[kLanes] = {}, hi[kLanes] = {};
        size_t k = i;
        for (; k + kLanes <= e; k += kLanes) {
            for (size_t j = 0; j < kLanes; ++j) {
                const float v = x[k + j];
                s[j] += v;
                q[j] += v * v;
                lo[j] = v < lo[j] ? v : lo[j];
                hi[j] = v > hi[j] ? v : hi[j];
            }
        }
        for (; k < e; ++k) {
            const float v = x[k];
            s[0] += v;
            q[0] += v * v;
            lo[0] = std::min(lo[0], v);
            hi[0] = std::max(hi[0], v);
        }
        for (size_t j = 0; j < kLanes; ++j) {
            st.sum += s[j];
            st.sumSq += q[j];
            st.lo = std::min(st.lo, lo[j]);
            st.hi = std::max(st.hi, hi[j]);
        }
    }
    return st;
}

// Effects only: a gentle 20 Hz high-pass that starts from rest.
void highPass(Bus& b) {
    const float k = std::exp(static_cast<float>(-2.0 * kPi) * 20.0f / static_cast<float>(b.sr));
    float xl = 0, yl = 0, xr = 0, yr = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float l = b.l[i], r = b.r[i];
        yl = l - xl + k * yl;
        yr = r - xr + k * yr;
        xl = l;
        xr = r;
        b.l[i] = yl;
        b.r[i] = yr;
    }
}

// Removes DC and finds the gain that lands the limited signal on the target RMS.
Master finish(Bus& b, bool music) {
    Master m;
    const size_t n = b.size();
    if (n == 0) return m;
    if (!music) highPass(b);  // music is circular: a constant offset is all it may lose
    const Stats sl = stats(b.l), sr = stats(b.r);
    const double dn = static_cast<double>(n);
    if (music) {
        m.offsetL = static_cast<float>(sl.sum / dn);
        m.offsetR = static_cast<float>(sr.sum / dn);
    }
    const double varL = std::max(0.0, sl.sumSq / dn - static_cast<double>(m.offsetL) * m.offsetL);
    const double varR = std::max(0.0, sr.sumSq / dn - static_cast<double>(m.offsetR) * m.offsetR);
    const double plainRms = std::sqrt((varL + varR) / 2.0);
    const float peak =
        std::max({1e-9f, sl.hi - m.offsetL, m.offsetL - sl.lo, sr.hi - m.offsetR, m.offsetR - sr.lo});

    // Never drive the limiter by more than ~8 dB: past that it would only distort.
    const float target = music ? kMusicRms : kEffectRms;
    const float maxGain = 2.5f * kCeiling / peak;
    m.gain = plainRms > 0 ? std::min(maxGain, static_cast<float>(target / plainRms)) : 1.0f;
    const size_t stride = music ? 16 : 1;
    for (int it = 0; it < (music ? 1 : 3); ++it) {
        const double got = limitedRms(b, m, stride);
        if (got <= 0) break;
        m.gain = std::min(maxGain, static_cast<float>(m.gain * target / got));
    }
    return m;
}

// Rounds to nearest; the bias keeps the value positive so truncation is a floor.
inline int16_t toPcm(float x) {
    float v = x * 32767.0f;
    v = v > 32767.0f ? 32767.0f : v;
    v = v < -32767.0f ? -32767.0f : v;
    return static_cast<int16_t>(static_cast<int32_t>(v + 32768.5f) - 32768);
}

}  // namespace

Clip master(Bus& bus, bool music) {
    const size_t frames = bus.size();
    const int sampleRate = bus.sr;
    const Master m = finish(bus, music);

    Clip clip;
    clip.sampleRate = sampleRate;
    clip.channels = 2;
    clip.loop = music;
    clip.samples.resize(frames * 2);
    int16_t* out = clip.samples.data();
    if (music) {
        const float* l = bus.l.data();
        const float* r = bus.r.data();
        size_t i = 0;
        for (; i + kLanes <= frames; i += kLanes) {
            for (size_t j = 0; j < kLanes; ++j) {
                out[2 * (i + j)] = toPcm(limit((l[i + j] - m.offsetL) * m.gain));
                out[2 * (i + j) + 1] = toPcm(limit((r[i + j] - m.offsetR) * m.gain));
            }
        }
        for (; i < frames; ++i) {
            out[2 * i] = toPcm(limit((l[i] - m.offsetL) * m.gain));
            out[2 * i + 1] = toPcm(limit((r[i] - m.offsetR) * m.gain));
        }
        return clip;
    }

    // Effects: the limiter's uneven squeeze of lopsided waves leaves a little DC,
    // so high-pass once more after it, then fade in and out over a few milliseconds
    // so neither end clicks.
    for (size_t i = 0; i < frames; ++i) {
        bus.l[i] = limit(bus.l[i] * m.gain);
        bus.r[i] = limit(bus.r[i] * m.gain);
    }
    highPass(bus);
    // The high-pass can nudge a deep boom past the ceiling again: scale back if so.
    float peak = 0.0f;
    for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(bus.l[i]), std::fabs(bus.r[i])});
    const float safety = peak > kCeiling ? kCeiling / peak : 1.0f;
    const size_t fin = std::min(frames / 4, static_cast<size_t>(std::max(1, sampleRate / 500)));   // 2 ms
    const size_t fout = std::min(frames / 4, static_cast<size_t>(std::max(1, sampleRate / 125)));  // 8 ms
    for (size_t i = 0; i < frames; ++i) {
        float g = safety;
        if (i < fin) g *= static_cast<float>(i) / static_cast<float>(fin);
        if (frames - 1 - i < fout) g *= static_cast<float>(frames - 1 - i) / static_cast<float>(fout);
        out[2 * i] = toPcm(bus.l[i] * g);
        out[2 * i + 1] = toPcm(bus.r[i] * g);
    }
    return clip;
}

}  // namespace cumulo::synth::detail
