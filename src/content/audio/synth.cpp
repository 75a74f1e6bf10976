#include "content/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>

namespace cumulo::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Building blocks

// Table sine: std::sin per sample would eat most of the render budget.
constexpr int kSineSize = 4096;
const std::array<float, kSineSize + 1>& sineTable() {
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
        if (n == 0) {
            alive = false;
        } else if (bus.wrap) {
            i = static_cast<size_t>(((start % n) + n) % n);
        } else if (start < 0 || start >= n) {
            alive = false;
        } else {
            i = static_cast<size_t>(start);
        }
    }
    void put(float left, float right) {
        b.l[i] += left;
        b.r[i] += right;
        if (++i == b.size()) {
            if (b.wrap) i = 0;
            else alive = false;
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
    float attack = 0.005f;   // s, linear
    float decay = 0.2f;      // s, time constant toward the sustain level
    float sustain = 0.6f;
    float release = 0.05f;   // s, linear
    float gain = 0.3f;
    float pan = 0.0f;
    float lowpass = 0.0f;    // Hz, 0 = open
    float vibrato = 0.0f;    // semitones
    float vibratoRate = 5.5f;
    float vibratoDelay = 0.2f;
    float detune = 0.0f;     // cents of a second, equal oscillator; 0 = single
    float slide = 0.0f;      // semitones per second of pitch glide (effects)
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
void addMono(Bus& bus, int64_t start, const float* src, size_t len, float gl, float gr) {
    const auto n = static_cast<int64_t>(bus.size());
    if (n == 0) return;
    if (bus.wrap) {
        start = ((start % n) + n) % n;
    } else if (start < 0 || start >= n) {
        return;
    }
    size_t done = 0;
    auto i = static_cast<size_t>(start);
    while (done < len) {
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
        for (; k < chunk; ++k) {
            l[k] += s[k] * gl;
            r[k] += s[k] * gr;
        }
        done += chunk;
        i = 0;
        if (!bus.wrap) break;
    }
}

template <Wave W, bool Detune, bool Moving>
void oscillatorRun(float* out, size_t total, float dt, const Voice& v, float sr, uint32_t seed) {
    const auto vibStart = static_cast<size_t>(std::llround(v.vibratoDelay * sr));
    const float vibDepth = v.vibrato * 0.0578f;
    const float vibInc = v.vibratoRate / sr;
    const float slideMul = std::pow(2.0f, v.slide / 12.0f / sr);
    const float ratio2 = std::pow(2.0f, v.detune / 1200.0f);
    float p1 = 0.0f, p2 = 0.0f, vp = 0.0f;
    Noise noise(seed);
    for (size_t k = 0; k < total; ++k) {
        float d = dt;
        if constexpr (Moving) {
            if (vibDepth > 0.0f && k >= vibStart) {
                d *= 1.0f + vibDepth * sine01(vp);
                vp += vibInc;
                if (vp >= 1.0f) vp -= 1.0f;
            }
            d = std::min(d, 0.45f);
            dt *= slideMul;
        }
        float s = oscillate<W>(p1, d, v.duty, noise);
        p1 += d;
        if (p1 >= 1.0f) p1 -= 1.0f;
        if constexpr (Detune) {
            const float d2 = d * ratio2;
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
    const bool moving = v.vibrato > 0.0f || v.slide != 0.0f;
    if (detune && moving) oscillatorRun<W, true, true>(out, total, dt, v, sr, seed);
    else if (detune) oscillatorRun<W, true, false>(out, total, dt, v, sr, seed);
    else if (moving) oscillatorRun<W, false, true>(out, total, dt, v, sr, seed);
    else oscillatorRun<W, false, false>(out, total, dt, v, sr, seed);
}

void runOscillator(const Voice& v, float* out, size_t total, float dt, float sr, uint32_t seed) {
    switch (v.wave) {
        case Wave::Sine: runWave<Wave::Sine>(v, out, total, dt, sr, seed); break;
        case Wave::Triangle: runWave<Wave::Triangle>(v, out, total, dt, sr, seed); break;
        case Wave::Square: runWave<Wave::Square>(v, out, total, dt, sr, seed); break;
        case Wave::Saw: runWave<Wave::Saw>(v, out, total, dt, sr, seed); break;
        case Wave::Noise: runWave<Wave::Noise>(v, out, total, dt, sr, seed); break;
    }
}

// One note, unpanned: gate frames of held sound, then the release.
void synthNote(std::vector<float>& buf, int rate, int64_t gate, double freq, const Voice& v, float vel, uint32_t seed) {
    const float sr = static_cast<float>(rate);
    const int64_t att = std::max<int64_t>(1, std::llround(v.attack * sr));
    const int64_t rel = std::max<int64_t>(1, std::llround(v.release * sr));
    gate = std::max<int64_t>(gate, 1);
    const auto total = static_cast<size_t>(gate + rel);
    buf.resize(total);

    // Envelope first, then the oscillator multiplies into it, then the filter.
    const float decMul = v.decay > 0 ? std::exp(-1.0f / (v.decay * sr)) : 0.0f;
    const float amp = v.gain * vel;
    float ex = 1.0f, e = 0.0f;
    const float invAtt = 1.0f / static_cast<float>(att);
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
    const float relStep = e * amp / static_cast<float>(rel);
    for (int64_t k = 0; k < rel; ++k) buf[static_cast<size_t>(gate + k)] = e * amp - relStep * static_cast<float>(k + 1);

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
            lp = a2 * lp + (ab * x0 + b * x1);
            buf[k] = y0;
            buf[k + 1] = lp;
        }
        for (; k < total; ++k) {
            lp = a * lp + b * buf[k];
            buf[k] = lp;
        }
    }
}

void playTone(Bus& bus, int64_t start, int64_t gate, double freq, const Voice& v, float vel, uint32_t seed = 1) {
    synthNote(bus.scratch, bus.sr, gate, freq, v, vel, seed);
    float gl, gr;
    panGains(v.pan, gl, gr);
    addMono(bus, start, bus.scratch.data(), bus.scratch.size(), gl, gr);
}

double midiToHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Drum kit: each sound is rendered once per track and reused for every hit.

std::vector<float> kick(int rate) {
    const float sr = static_cast<float>(rate);
    const int64_t len = std::llround(0.28 * sr);
    const int64_t att = std::max<int64_t>(1, std::llround(0.0015 * sr));
    const float ampMul = std::exp(-1.0f / (0.085f * sr));
    const float sweepMul = std::exp(-1.0f / (0.03f * sr));
    float sweep = 120.0f, amp = 1.0f, p = 0.0f;
    std::vector<float> buf(static_cast<size_t>(len));
    for (int64_t k = 0; k < len; ++k) {
        const float a = k < att ? static_cast<float>(k + 1) / static_cast<float>(att) : 1.0f;
        const float tail = k > len - att * 4 ? static_cast<float>(len - k) / static_cast<float>(att * 4) : 1.0f;
        const float s = sine01(p) * amp * a * tail * 0.9f;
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
        const float a = k < att ? static_cast<float>(k + 1) / static_cast<float>(att) : 1.0f;
        const float tail = k > len - att * 8 ? static_cast<float>(len - k) / static_cast<float>(att * 8) : 1.0f;
        const float n = noise.next();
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
    const int64_t len = std::llround(tau * 6 * sr);
    const int64_t att = std::max<int64_t>(1, std::llround(0.0008 * sr));
    const float mul = std::exp(-1.0f / (tau * sr));
    const float lpk = 1.0f - std::exp(static_cast<float>(-2.0 * kPi) * 6000.0f / sr);
    Noise noise(seed);
    float amp = 1.0f, lp = 0.0f;
    std::vector<float> buf(static_cast<size_t>(len));
    for (int64_t k = 0; k < len; ++k) {
        const float a = k < att ? static_cast<float>(k + 1) / static_cast<float>(att) : 1.0f;
        const float tail = k > len - att * 8 ? static_cast<float>(len - k) / static_cast<float>(att * 8) : 1.0f;
        const float n = noise.next();
        lp += lpk * (n - lp);
        const float s = (n - lp) * amp * a * tail;
        amp *= mul;
        buf[static_cast<size_t>(k)] = s;
    }
    return buf;
}

// ---------------------------------------------------------------------------
// Song notation. Every bar is a string of space-separated tokens, one per step:
// a note ("C5", "F#4", "Bb3"), "-" to hold the previous note, "." for a rest.
// Chord parts use digits for chord tones (0 root, 1 third, 2 fifth, 3 root an
// octave up, ...). Chords are given per bar; "Bb|C" splits the bar in two.

int parseNote(std::string_view tok) {
    static constexpr int kPc[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (tok.empty() || tok[0] < 'A' || tok[0] > 'G') throw std::logic_error("bad note in song table");
    int pc = kPc[tok[0] - 'A'];
    size_t i = 1;
    if (i < tok.size() && tok[i] == '#') { ++pc; ++i; }
    else if (i < tok.size() && tok[i] == 'b') { --pc; ++i; }
    if (i + 1 != tok.size() || tok[i] < '0' || tok[i] > '8') throw std::logic_error("bad octave in song table");
    return 12 * (tok[i] - '0' + 1) + pc;
}

std::vector<std::string_view> tokens(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

struct Chord {
    int root;  // pitch class
    bool minor;
    int tone(int index, int octave) const {
        static constexpr int kMajor[3] = {0, 4, 7};
        static constexpr int kMinor[3] = {0, 3, 7};
        const int step = (minor ? kMinor : kMajor)[index % 3];
        return 12 * (octave + 1) + root + step + 12 * (index / 3);
    }
};

Chord parseChord(std::string_view s) {
    if (s.empty()) throw std::logic_error("empty chord in song table");
    std::string note(s);
    bool minor = false;
    if (note.size() > 1 && note.back() == 'm') {
        minor = true;
        note.pop_back();
    }
    note += '0';
    return Chord{parseNote(note) % 12, minor};
}

struct Song {
    Bus& bus;
    double framesPerBeat;
    int bars;
    std::vector<Chord> halves;  // chord for each half bar
    // Tracks repeat themselves: a note of the same voice, pitch and length is
    // synthesised once and mixed in wherever it recurs.
    std::map<std::tuple<const Voice*, int, int64_t>, std::vector<float>> cache;

    // Echo taps for the melody line; ping-pong by swapping the sides on odd taps.
    double echoBeats = 0;
    float echoGain = 0;
    int echoTaps = 0;

    void note(const Voice& v, int64_t start, int64_t gate, int midi, float pan, bool echo = false) {
        auto [it, fresh] = cache.try_emplace({&v, midi, gate});
        if (fresh) synthNote(it->second, bus.sr, gate, midiToHz(midi), v, 1.0f, 1);
        const std::vector<float>& buf = it->second;
        float gl, gr;
        panGains(pan, gl, gr);
        addMono(bus, start, buf.data(), buf.size(), gl, gr);
        float g = 1.0f;
        for (int t = 1; echo && t <= echoTaps; ++t) {
            g *= echoGain;
            const bool swap = t % 2 == 1;
            addMono(bus, start + frameAt(echoBeats * t), buf.data(), buf.size(), g * (swap ? gr : gl),
                    g * (swap ? gl : gr));
        }
    }

    Song(Bus& b, double bpm, std::initializer_list<const char*> chordBars)
        : bus(b), framesPerBeat(b.sr * 60.0 / bpm), bars(static_cast<int>(chordBars.size())) {
        for (const char* bar : chordBars) {
            std::string_view sv(bar);
            const size_t split = sv.find('|');
            const Chord first = parseChord(sv.substr(0, split));
            const Chord second = split == std::string_view::npos ? first : parseChord(sv.substr(split + 1));
            halves.push_back(first);
            halves.push_back(second);
        }
    }
    int64_t frameAt(double beat) const { return std::llround(beat * framesPerBeat); }
    const Chord& chordAt(double beat) const {
        const auto h = static_cast<size_t>(std::floor(beat / 2.0));
        return halves[std::min(h, halves.size() - 1)];
    }

    // A line written note by note; each bar must hold exactly stepsPerBar tokens.
    void melody(const Voice& v, int stepsPerBar, std::initializer_list<const char*> barList,
                float legato = 0.9f) {
        if (static_cast<int>(barList.size()) != bars) throw std::logic_error("melody length differs from song");
        const double stepBeats = 4.0 / stepsPerBar;
        int pitch = -1;
        double noteStart = 0, noteLen = 0;
        double beat = 0;
        auto flush = [&] {
            if (pitch >= 0) {
                const int64_t s = frameAt(noteStart);
                note(v, s, frameAt(noteStart + noteLen * legato) - s, pitch, v.pan, true);
            }
            pitch = -1;
        };
        for (const char* bar : barList) {
            const auto toks = tokens(bar);
            if (static_cast<int>(toks.size()) != stepsPerBar) throw std::logic_error("bar length wrong in song table");
            for (auto t : toks) {
                if (t == "-") {
                    if (pitch >= 0) noteLen += stepBeats;
                } else if (t == ".") {
                    flush();
                } else {
                    flush();
                    pitch = parseNote(t);
                    noteStart = beat;
                    noteLen = stepBeats;
                }
                beat += stepBeats;
            }
        }
        flush();
    }

    // A pattern of chord tones repeated every bar (bass lines, arpeggios).
    void chordPart(const Voice& v, int octave, const char* pattern, float legato = 0.85f) {
        const auto toks = tokens(pattern);
        const double stepBeats = 4.0 / static_cast<double>(toks.size());
        for (int bar = 0; bar < bars; ++bar) {
            for (size_t i = 0; i < toks.size(); ++i) {
                const auto t = toks[i];
                if (t == "-" || t == ".") continue;
                if (t.size() != 1 || t[0] < '0' || t[0] > '9') throw std::logic_error("bad chord tone in song table");
                size_t j = i + 1;
                while (j < toks.size() && toks[j] == "-") ++j;
                const double beat = bar * 4.0 + static_cast<double>(i) * stepBeats;
                const int midi = chordAt(beat).tone(t[0] - '0', octave);
                const int64_t s = frameAt(beat);
                const int64_t e = frameAt(beat + static_cast<double>(j - i) * stepBeats * legato);
                note(v, s, e - s, midi, v.pan);
            }
        }
    }

    // Held chords, one per chord change.
    void pad(const Voice& v, int octave) {
        size_t h = 0;
        while (h < halves.size()) {
            size_t e = h + 1;
            while (e < halves.size() && halves[e].root == halves[h].root && halves[e].minor == halves[h].minor) ++e;
            const int64_t s = frameAt(h * 2.0);
            const int64_t end = frameAt(e * 2.0 - 0.1);
            for (int i = 0; i < 3; ++i) note(v, s, end - s, halves[h].tone(i, octave), v.pan + static_cast<float>(i - 1) * 0.35f);
            h = e;
        }
    }

    // 16-step drum lanes: 'x' full, 'o' soft, '.' silent. `fill` replaces the
    // pattern on the last bar of every 4 or 8 (whatever fillEvery says).
    struct Kit {
        const char* kick;
        const char* snare;
        const char* hat;     // 'x'/'o' closed, 'O' open
        float kickGain, snareGain, hatGain;
    };
    void drums(const Kit& groove, const Kit& fill, int fillEvery) {
        const std::vector<float> kk = kick(bus.sr), sn = snare(bus.sr, 1001), hc = hat(bus.sr, false, 1002),
                                 ho = hat(bus.sr, true, 1003);
        auto vel = [](char ch) { return ch == 'x' || ch == 'O' ? 1.0f : ch == 'o' ? 0.55f : 0.0f; };
        for (int bar = 0; bar < bars; ++bar) {
            const Kit& k = (bar + 1) % fillEvery == 0 ? fill : groove;
            for (int step = 0; step < 16; ++step) {
                const int64_t at = frameAt(bar * 4.0 + step * 0.25);
                if (float g = vel(k.kick[step]) * k.kickGain; g > 0) addMono(bus, at, kk.data(), kk.size(), g, g);
                if (float g = vel(k.snare[step]) * k.snareGain; g > 0)
                    addMono(bus, at, sn.data(), sn.size(), g * 0.95f, g * 1.05f);
                if (float g = vel(k.hat[step]) * k.hatGain; g > 0) {
                    const auto& h = k.hat[step] == 'O' ? ho : hc;
                    addMono(bus, at, h.data(), h.size(), g * 1.1f, g * 0.9f);
                }
            }
        }
    }
};

// ---------------------------------------------------------------------------
// Music

constexpr double kMenuBpm = 100, kRunBpm = 140, kBossBpm = 150;
constexpr int kMenuBars = 12, kRunBars = 16, kBossBars = 16;

// Relaxed, F major: soft square lead with echo, triangle bass, warm pad, light kit.
void renderMenu(Bus& out) {
    Song song(out, kMenuBpm, {"F", "Am", "Bb", "C", "F", "Am", "Bb|C", "Dm", "Bb", "Am", "Gm", "C"});
    Voice lv;
    lv.wave = Wave::Square;
    lv.duty = 0.5f;
    lv.attack = 0.01f;
    lv.decay = 0.35f;
    lv.sustain = 0.45f;
    lv.release = 0.12f;
    lv.gain = 0.16f;
    lv.lowpass = 2600;
    lv.vibrato = 0.15f;
    lv.vibratoDelay = 0.25f;
    song.echoBeats = 0.75;
    song.echoGain = 0.3f;
    song.echoTaps = 2;
    song.melody(lv, 8, {
        "C5 - A4 - F4 - A4 C5",
        "E5 - - - C5 - A4 -",
        "D5 - - F5 D5 - Bb4 -",
        "C5 - - - G4 - - .",
        "C5 - A4 - F4 - A4 C5",
        "E5 - - - A5 - G5 E5",
        "F5 - D5 - E5 - G5 -",
        "F5 - - - D5 - A4 -",
        "D5 - - - F5 - D5 C5",
        "C5 - - - E5 - - .",
        "Bb4 - - D5 - - G5 -",
        "E5 - - - G5 - E5 D5",
    });

    Voice bass;
    bass.wave = Wave::Triangle;
    bass.attack = 0.005f;
    bass.decay = 0.4f;
    bass.sustain = 0.7f;
    bass.release = 0.08f;
    bass.gain = 0.42f;
    song.chordPart(bass, 2, "0 - - 0 2 - 3 -");

    Voice arp;
    arp.wave = Wave::Triangle;
    arp.attack = 0.003f;
    arp.decay = 0.12f;
    arp.sustain = 0.0f;
    arp.release = 0.05f;
    arp.gain = 0.10f;
    arp.pan = 0.45f;
    song.chordPart(arp, 5, "0 1 2 3 2 1 0 1 2 3 4 3 2 1 2 3", 0.8f);

    Voice pad;
    pad.wave = Wave::Triangle;
    pad.attack = 0.35f;
    pad.decay = 1.0f;
    pad.sustain = 0.8f;
    pad.release = 0.45f;
    pad.gain = 0.06f;
    pad.pan = -0.1f;
    song.pad(pad, 4);

    const Song::Kit groove{"x.......x.......", "....o.......o...", "..o...o...o...o.", 0.75f, 0.35f, 0.12f};
    const Song::Kit fill{"x.......x.......", "....o.......o.oo", "..o...o...o...O.", 0.75f, 0.35f, 0.12f};
    song.drums(groove, fill, 4);
}

// Upbeat, C major: bright square lead, pumping saw bass, thin pulse arpeggio, four-on-the-floor.
void renderRun(Bus& out) {
    Song song(out, kRunBpm, {"C", "G", "Am", "F", "C", "G", "F", "G",
                             "Am", "F", "C", "G", "Am", "F", "Dm", "G"});
    Voice lv;
    lv.wave = Wave::Square;
    lv.duty = 0.5f;
    lv.attack = 0.004f;
    lv.decay = 0.18f;
    lv.sustain = 0.55f;
    lv.release = 0.06f;
    lv.gain = 0.15f;
    lv.lowpass = 4200;
    lv.vibrato = 0.12f;
    lv.vibratoDelay = 0.18f;
    lv.pan = 0.1f;
    song.melody(lv, 8, {
        "E5 . E5 G5 - E5 D5 C5",
        "D5 - B4 - G4 - . .",
        "C5 . C5 E5 - C5 B4 A4",
        "C5 - A4 - F4 - G4 A4",
        "E5 . E5 G5 - E5 D5 C5",
        "D5 - G5 - B5 - A5 G5",
        "A5 - G5 F5 - E5 D5 C5",
        "D5 - - - G4 - B4 D5",
        "E5 - - C5 E5 - A5 -",
        "G5 - F5 - E5 - C5 -",
        "E5 - G5 - C6 - G5 -",
        "B5 - A5 - G5 - D5 -",
        "E5 - - C5 E5 - A5 -",
        "C6 - B5 - A5 - F5 -",
        "F5 - E5 - D5 - A4 -",
        "B4 - D5 - G5 - F5 D5",
    });

    Voice bass;
    bass.wave = Wave::Saw;
    bass.attack = 0.003f;
    bass.decay = 0.09f;
    bass.sustain = 0.35f;
    bass.release = 0.03f;
    bass.gain = 0.30f;
    bass.lowpass = 700;
    song.chordPart(bass, 2, "0 3 0 3 0 3 2 3", 0.7f);

    Voice arp;
    arp.wave = Wave::Square;
    arp.duty = 0.125f;
    arp.attack = 0.002f;
    arp.decay = 0.06f;
    arp.sustain = 0.0f;
    arp.release = 0.03f;
    arp.gain = 0.055f;
    arp.lowpass = 5000;
    arp.pan = -0.45f;
    song.chordPart(arp, 4, "0 1 2 3 4 3 2 1 0 1 2 3 4 5 4 3", 0.6f);

    const Song::Kit groove{"x...x...x...x...", "....x.......x...", "o.x.o.x.o.x.o.xo", 0.85f, 0.5f, 0.17f};
    const Song::Kit fill{"x...x...x...x.x.", "....x...x.x.xxxx", "o.x.o.x.o.x.O...", 0.85f, 0.5f, 0.17f};
    song.drums(groove, fill, 8);
}

// Tense, A minor with the raised seventh: 25% pulse lead, driving saw bass in 16ths,
// busy kit.
void renderBoss(Bus& out) {
    Song song(out, kBossBpm, {"Am", "Am", "F", "E", "Am", "Am", "Dm", "E",
                              "F", "G", "Em", "Am", "F", "Dm", "E", "E"});
    Voice lv;
    lv.wave = Wave::Square;
    lv.duty = 0.25f;
    lv.attack = 0.004f;
    lv.decay = 0.25f;
    lv.sustain = 0.6f;
    lv.release = 0.07f;
    lv.gain = 0.15f;
    lv.lowpass = 3800;
    lv.vibrato = 0.2f;
    lv.vibratoRate = 6.5f;
    lv.vibratoDelay = 0.15f;
    lv.pan = 0.1f;
    song.melody(lv, 8, {
        "A4 - C5 - E5 - A5 -",
        "G#5 - - - E5 - - -",
        "F5 - E5 - C5 - A4 -",
        "B4 - - - G#4 - - -",
        "A4 - C5 - E5 - A5 -",
        "B5 - C6 - B5 - A5 -",
        "F5 - - - D5 - A5 -",
        "G#5 - - - B5 - E5 -",
        "C6 - - - A5 - F5 -",
        "B5 - - - G5 - D5 -",
        "E5 - G5 - B5 - E6 -",
        "C6 - - - A5 - - -",
        "A5 - C6 - A5 - F5 -",
        "D5 - F5 - A5 - D6 -",
        "B5 - - - G#5 - - -",
        "E5 - F5 - G#5 - B5 -",
    });

    Voice bass;
    bass.wave = Wave::Saw;
    bass.attack = 0.002f;
    bass.decay = 0.07f;
    bass.sustain = 0.3f;
    bass.release = 0.025f;
    bass.gain = 0.28f;
    bass.lowpass = 850;
    bass.detune = 7;
    song.chordPart(bass, 1, "0 . 0 0 3 . 0 . 0 . 0 0 3 . 0 2", 0.7f);

    Voice stab;
    stab.wave = Wave::Square;
    stab.duty = 0.125f;
    stab.attack = 0.002f;
    stab.decay = 0.05f;
    stab.sustain = 0.0f;
    stab.release = 0.02f;
    stab.gain = 0.05f;
    stab.lowpass = 4500;
    stab.pan = -0.5f;
    song.chordPart(stab, 4, "0 2 3 2 0 2 3 4 0 2 3 2 1 2 3 5", 0.5f);

    const Song::Kit groove{"x.x...x.x.x...x.", "....x.......x...", "xoxoxoxoxoxoxoxo", 0.85f, 0.5f, 0.13f};
    const Song::Kit fill{"x.x...x.x.x.x.x.", "....x..xx.xxxxxx", "xoxoxoxoO...O...", 0.85f, 0.5f, 0.13f};
    song.drums(groove, fill, 8);
}

// ---------------------------------------------------------------------------
// Effects: short, dense sounds on a non-wrapping buffer.

int64_t sec(const Bus& b, double s) { return std::llround(s * b.sr); }

void renderStep(Bus& b) {
    // Noise through a resonant band-pass sweeping up and down, softened by a
    // low-pass: a quick airy whoosh rather than a hiss.
    const int64_t n = static_cast<int64_t>(b.size());
    const float sr = static_cast<float>(b.sr);
    const float lpk = 1.0f - std::exp(static_cast<float>(-2.0 * kPi) * 2500.0f / sr);
    Noise noise(77);
    float low = 0, band = 0, lp = 0;
    std::vector<float> left(b.size()), right(b.size());
    for (int64_t k = 0; k < n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        const float env = std::sin(static_cast<float>(kPi) * std::pow(t, 0.6f));
        const float fc = 350.0f + 1500.0f * std::sin(static_cast<float>(kPi) * t);
        const float f = 2.0f * std::sin(static_cast<float>(kPi) * fc / sr);
        const float high = noise.next() - low - 0.4f * band;
        band += f * high;
        low += f * band;
        lp += lpk * (band - lp);
        const float s = lp * env;
        const auto i = static_cast<size_t>(k);
        left[i] = s * (1.0f - t * 0.6f);  // sweeps across the stereo field
        right[i] = s * (0.4f + t * 0.6f);
    }
    addMono(b, 0, left.data(), left.size(), 1.0f, 0.0f);
    addMono(b, 0, right.data(), right.size(), 0.0f, 1.0f);
}

void renderCoin(Bus& b) {
    Voice v;
    v.wave = Wave::Square;
    v.duty = 0.5f;
    v.attack = 0.002f;
    v.decay = 0.12f;
    v.sustain = 0.25f;
    v.release = 0.02f;
    v.gain = 0.35f;
    v.lowpass = 7000;
    playTone(b, 0, sec(b, 0.06), midiToHz(83), v, 1.0f);  // B5
    v.decay = 0.15f;
    v.release = 0.08f;
    playTone(b, sec(b, 0.06), sec(b, 0.19), midiToHz(88), v, 1.0f);  // E6
    Voice bell;
    bell.wave = Wave::Sine;
    bell.attack = 0.002f;
    bell.decay = 0.12f;
    bell.sustain = 0.0f;
    bell.release = 0.05f;
    bell.gain = 0.25f;
    playTone(b, sec(b, 0.06), sec(b, 0.2), midiToHz(100), bell, 1.0f);  // sparkle two octaves up
}

void renderExplosion(Bus& b) {
    const int64_t n = static_cast<int64_t>(b.size());
    const float sr = static_cast<float>(b.sr);
    Noise noise(4242);
    float lp1 = 0, lp2 = 0, p = 0, crackle = 0;
    const float ampMul = std::exp(-1.0f / (0.25f * sr));
    float amp = 1.0f;
    Cursor c(b, 0);
    for (int64_t k = 0; k < n && c.alive; ++k) {
        const float t = static_cast<float>(k) / sr;
        const float a = std::min(1.0f, static_cast<float>(k + 1) / (0.004f * sr));
        const float fc = 200.0f + 4500.0f * std::exp(-t * 7.0f);
        const float kk = 1.0f - std::exp(static_cast<float>(-2.0 * kPi) * fc / sr);
        const float x = noise.next();
        lp1 += kk * (x - lp1);
        lp2 += kk * (lp1 - lp2);
        if ((noise.s & 0x3ff) == 0) crackle = 1.0f;  // sparse pops keep it rough
        crackle *= 0.995f;
        const float boom = sine01(p) * std::exp(-t * 6.0f);
        p = wrap01(p + (55.0f + 70.0f * std::exp(-t * 12.0f)) / sr);
        const float s = (lp2 * 1.6f + boom * 0.7f + x * crackle * 0.25f) * amp * a;
        if (t > 0.08f) amp *= ampMul;  // a short full-strength burst, then the rumble dies away
        c.put(s * 1.02f, s * 0.98f);
    }
}

void renderPowerup(Bus& b) {
    // C major arpeggio climbing two octaves, each note a touch louder and shorter.
    static constexpr int kNotes[] = {72, 76, 79, 84, 88, 91, 96};
    Voice v;
    v.wave = Wave::Square;
    v.duty = 0.25f;
    v.attack = 0.003f;
    v.decay = 0.08f;
    v.sustain = 0.5f;
    v.release = 0.05f;
    v.gain = 0.28f;
    v.lowpass = 6000;
    v.vibrato = 0.3f;
    v.vibratoRate = 9;
    v.vibratoDelay = 0.03f;
    double t = 0;
    for (int i = 0; i < 7; ++i) {
        const double len = i == 6 ? 0.2 : 0.055;
        Voice vv = v;
        vv.pan = -0.4f + 0.13f * static_cast<float>(i);
        playTone(b, sec(b, t), sec(b, len), midiToHz(kNotes[i]), vv, 0.75f + 0.04f * static_cast<float>(i));
        Voice s = vv;
        s.wave = Wave::Triangle;
        s.gain = 0.2f;
        playTone(b, sec(b, t), sec(b, len), midiToHz(kNotes[i] - 12), s, 1.0f);
        t += 0.06;
    }
}

void renderPop(Bus& b, float f0, float f1, float gain) {
    const int64_t n = static_cast<int64_t>(b.size());
    const float sr = static_cast<float>(b.sr);
    float p = 0;
    Cursor c(b, 0);
    for (int64_t k = 0; k < n && c.alive; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        const float f = f1 + (f0 - f1) * std::exp(-t * 9.0f);
        const float env = std::min(1.0f, static_cast<float>(k + 1) / (0.002f * sr)) * std::pow(1.0f - t, 2.0f);
        const float s = (sine01(p) + 0.25f * sine01(wrap01(p * 2.0f))) * env * gain;
        p = wrap01(p + f / sr);
        c.put(s, s);
    }
}

void renderTick(Bus& b) {
    Voice v;
    v.wave = Wave::Sine;
    v.attack = 0.001f;
    v.decay = 0.02f;
    v.sustain = 0.15f;
    v.release = 0.015f;
    v.gain = 0.6f;
    playTone(b, 0, sec(b, 0.045), 1568.0, v, 1.0f);  // G6
    Voice w = v;
    w.wave = Wave::Square;
    w.gain = 0.15f;
    w.lowpass = 3000;
    playTone(b, 0, sec(b, 0.03), 784.0, w, 1.0f);
}

void renderDeath(Bus& b) {
    Voice v;
    v.wave = Wave::Square;
    v.duty = 0.5f;
    v.attack = 0.005f;
    v.decay = 0.6f;
    v.sustain = 0.5f;
    v.release = 0.2f;
    v.gain = 0.3f;
    v.lowpass = 3000;
    v.vibrato = 0.6f;
    v.vibratoRate = 7;
    v.vibratoDelay = 0.0f;
    v.slide = -36.0f / 0.9f;  // three octaves down over the clip
    playTone(b, 0, sec(b, 0.8), 880.0, v, 1.0f);
    Voice t = v;
    t.wave = Wave::Triangle;
    t.gain = 0.35f;
    t.vibrato = 0;
    playTone(b, 0, sec(b, 0.8), 440.0, t, 1.0f);
}

void renderRevive(Bus& b) {
    // Bell partials on an E major arpeggio, overlapping, with a shimmer on top.
    static constexpr int kNotes[] = {76, 80, 83, 88, 92, 95};
    Voice bell;
    bell.wave = Wave::Sine;
    bell.attack = 0.003f;
    bell.decay = 0.35f;
    bell.sustain = 0.0f;
    bell.release = 0.2f;
    bell.gain = 0.3f;
    for (int i = 0; i < 6; ++i) {
        const int64_t at = sec(b, 0.09 * i);
        const int64_t len = sec(b, 0.55);
        Voice v = bell;
        v.pan = (i % 2 ? 0.5f : -0.5f);
        const double f = midiToHz(kNotes[i]);
        playTone(b, at, len, f, v, 1.0f);
        v.gain = 0.1f;
        v.decay = 0.15f;
        playTone(b, at, len, f * 2.76, v, 1.0f);  // inharmonic partial: the bell
        v.gain = 0.06f;
        v.decay = 0.08f;
        playTone(b, at, len, f * 5.4, v, 1.0f);
    }
    Voice shimmer;
    shimmer.wave = Wave::Triangle;
    shimmer.attack = 0.3f;
    shimmer.decay = 0.5f;
    shimmer.sustain = 0.4f;
    shimmer.release = 0.4f;
    shimmer.gain = 0.08f;
    shimmer.vibrato = 0.4f;
    shimmer.vibratoRate = 11;
    shimmer.vibratoDelay = 0;
    playTone(b, 0, sec(b, 0.7), midiToHz(100), shimmer, 1.0f);
}

void renderMissile(Bus& b) {
    Voice v;
    v.wave = Wave::Saw;
    v.attack = 0.002f;
    v.decay = 0.1f;
    v.sustain = 0.3f;
    v.release = 0.06f;
    v.gain = 0.4f;
    v.lowpass = 5000;
    v.slide = -30.0f / 0.2f;
    playTone(b, 0, sec(b, 0.16), 1800.0, v, 1.0f);
    Voice n;
    n.wave = Wave::Noise;
    n.attack = 0.001f;
    n.decay = 0.04f;
    n.sustain = 0.0f;
    n.release = 0.03f;
    n.gain = 0.3f;
    n.lowpass = 3000;
    playTone(b, 0, sec(b, 0.08), 1.0, n, 1.0f, 313);
}

void renderBird(Bus& b) {
    // Two quick upward chirps with a fast warble.
    const float sr = static_cast<float>(b.sr);
    const double starts[2] = {0.0, 0.11};
    for (double st : starts) {
        const int64_t len = sec(b, 0.09);
        float p = 0, wp = 0;
        Cursor c(b, sec(b, st));
        for (int64_t k = 0; k < len && c.alive; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(len);
            const float f = 2100.0f + 1700.0f * t * t + 180.0f * sine01(wp);
            wp = wrap01(wp + 38.0f / sr);
            const float env = std::sin(static_cast<float>(kPi) * std::sqrt(t));
            const float s = sine01(p) * env * 0.5f;
            p = wrap01(p + f / sr);
            c.put(s * 0.9f, s * 1.1f);
        }
    }
}

// ---------------------------------------------------------------------------
// The clip table

struct ClipDef {
    const char* id;
    double seconds;
    bool music;
    void (*fn)(Bus&);
};

const ClipDef kClips[] = {
    {"music_menu", kMenuBars * 4 * 60.0 / kMenuBpm, true, renderMenu},
    {"music_run", kRunBars * 4 * 60.0 / kRunBpm, true, renderRun},
    {"music_boss", kBossBars * 4 * 60.0 / kBossBpm, true, renderBoss},
    {"sfx_step", 0.16, false, renderStep},
    {"sfx_coin", 0.34, false, renderCoin},
    {"sfx_explosion", 0.7, false, renderExplosion},
    {"sfx_powerup", 0.6, false, renderPowerup},
    {"sfx_button", 0.07, false, [](Bus& b) { renderPop(b, 1100.0f, 600.0f, 0.8f); }},
    {"sfx_back", 0.09, false, [](Bus& b) { renderPop(b, 600.0f, 280.0f, 0.8f); }},
    {"sfx_tick", 0.06, false, renderTick},
    {"sfx_death", 1.0, false, renderDeath},
    {"sfx_revive", 1.1, false, renderRevive},
    {"sfx_missile", 0.22, false, renderMissile},
    {"sfx_bird", 0.22, false, renderBird},
};

const ClipDef* find(const std::string& id) {
    for (const auto& c : kClips)
        if (id == c.id) return &c;
    return nullptr;
}

const ClipDef& require(const std::string& id) {
    const ClipDef* c = find(id);
    if (!c) throw std::invalid_argument("unknown sound clip: " + id);
    return *c;
}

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
    const float peak = std::max({1e-9f, sl.hi - m.offsetL, m.offsetL - sl.lo, sr.hi - m.offsetR, m.offsetR - sr.lo});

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

std::vector<std::string> clipIds() {
    std::vector<std::string> ids;
    for (const auto& c : kClips) ids.emplace_back(c.id);
    return ids;
}

bool hasClip(const std::string& id) { return find(id) != nullptr; }

double clipDuration(const std::string& id) { return require(id).seconds; }

Clip render(const std::string& id, int sampleRate) {
    const ClipDef& def = require(id);
    if (sampleRate < 8000 || sampleRate > 192000) throw std::invalid_argument("unsupported sample rate");
    const auto frames = static_cast<size_t>(std::llround(def.seconds * sampleRate));
    Bus bus(frames, sampleRate, def.music);
    def.fn(bus);
    const Master m = finish(bus, def.music);

    Clip clip;
    clip.sampleRate = sampleRate;
    clip.channels = 2;
    clip.loop = def.music;
    clip.samples.resize(frames * 2);
    int16_t* out = clip.samples.data();
    if (def.music) {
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

}  // namespace cumulo::synth
