/*
 * Synthesises short sound effects by adding samples into the stereo bus the caller supplies, so
 * its length and rate decide how much of a sound fits. Tonal sounds copy or pass a constant Voice
 * table to playTone with a start, a gate and a pitch, all converted from seconds by sec. The step,
 * explosion, pop and bird sounds instead run their own per-sample loops, carrying oscillator phase
 * and filter state from frame to frame. Noise seeds are fixed, so a render repeats exactly for the
 * same bus setup.
 */
#include "content/audio/effects.h"

namespace cumulo::synth::detail {
namespace {

// The tone effects' voices, one table each.
struct CoinVoices {
    static constexpr Voice chime{.wave = Wave::Square,
                                 .duty = 0.5f,
                                 .attack = 0.002f,
                                 .decay = 0.12f,
                                 .sustain = 0.25f,
                                 .release = 0.02f,
                                 .gain = 0.35f,
                                 .lowpass = 7000};
    // Rings out with a longer release than chime, 0.08 s against 0.02 s, because no later note
    // follows to cover its end.
    static constexpr Voice chimeHigh{.wave = Wave::Square,
                                     .duty = 0.5f,
                                     .attack = 0.002f,
                                     .decay = 0.15f,
                                     .sustain = 0.25f,
                                     .release = 0.08f,
                                     .gain = 0.35f,
                                     .lowpass = 7000};
    // With sustain at zero the tone dies away while still held, so the gate length matters little
    // to its loudness at the end.
    static constexpr Voice bell{
        .wave = Wave::Sine, .attack = 0.002f, .decay = 0.12f, .sustain = 0.0f, .release = 0.05f, .gain = 0.25f};
};

struct PowerupVoices {
    // Pan stays at its default here because renderPowerup sets it on a copy for each note.
    static constexpr Voice lead{.wave = Wave::Square,
                                .duty = 0.25f,
                                .attack = 0.003f,
                                .decay = 0.08f,
                                .sustain = 0.5f,
                                .release = 0.05f,
                                .gain = 0.28f,
                                .lowpass = 6000,
                                .vibrato = 0.3f,
                                .vibratoRate = 9,
                                .vibratoDelay = 0.03f};
    // The lead an octave down, softer.
    static constexpr Voice sub{.wave = Wave::Triangle,
                               .duty = 0.25f,
                               .attack = 0.003f,
                               .decay = 0.08f,
                               .sustain = 0.5f,
                               .release = 0.05f,
                               .gain = 0.2f,
                               .lowpass = 6000,
                               .vibrato = 0.3f,
                               .vibratoRate = 9,
                               .vibratoDelay = 0.03f};
};

struct TickVoices {
    // The sine carries most of the sound at gain 0.6; the square body sits an octave below at 0.15
    // and adds edge.
    static constexpr Voice click{
        .wave = Wave::Sine, .attack = 0.001f, .decay = 0.02f, .sustain = 0.15f, .release = 0.015f, .gain = 0.6f};
    static constexpr Voice body{.wave = Wave::Square,
                                .attack = 0.001f,
                                .decay = 0.02f,
                                .sustain = 0.15f,
                                .release = 0.015f,
                                .gain = 0.15f,
                                .lowpass = 3000};
};

struct DeathVoices {
    // Three octaves down over the clip.
    static constexpr float kSlide = -36.0f / 0.9f;
    // kSlide comes to -40 semitones per second, so the 0.8 s gate in renderDeath takes 880 Hz down
    // 32 semitones, to about 139 Hz.
    static constexpr Voice fall{.wave = Wave::Square,
                                .duty = 0.5f,
                                .attack = 0.005f,
                                .decay = 0.6f,
                                .sustain = 0.5f,
                                .release = 0.2f,
                                .gain = 0.3f,
                                .lowpass = 3000,
                                .vibrato = 0.6f,
                                .vibratoRate = 7,
                                .vibratoDelay = 0.0f,
                                .slide = kSlide};
    // Shares kSlide with fall so the two stay an octave apart as they drop; without vibrato it
    // holds a steady line under the wobbling one.
    static constexpr Voice under{.wave = Wave::Triangle,
                                 .duty = 0.5f,
                                 .attack = 0.005f,
                                 .decay = 0.6f,
                                 .sustain = 0.5f,
                                 .release = 0.2f,
                                 .gain = 0.35f,
                                 .lowpass = 3000,
                                 .vibrato = 0,
                                 .vibratoRate = 7,
                                 .vibratoDelay = 0.0f,
                                 .slide = kSlide};
};

struct ReviveVoices {
    // renderRevive overwrites gain and decay for each partial, so changing those two here has no
    // effect on the sound; edit kBellPartials instead.
    static constexpr Voice bell{
        .wave = Wave::Sine, .attack = 0.003f, .decay = 0.35f, .sustain = 0.0f, .release = 0.2f, .gain = 0.3f};
    // The 0.3 s attack makes it swell in behind the first bells rather than strike with them.
    static constexpr Voice shimmer{.wave = Wave::Triangle,
                                   .attack = 0.3f,
                                   .decay = 0.5f,
                                   .sustain = 0.4f,
                                   .release = 0.4f,
                                   .gain = 0.08f,
                                   .vibrato = 0.4f,
                                   .vibratoRate = 11,
                                   .vibratoDelay = 0};
};

// A bell is the fundamental plus inharmonic partials that die away faster.
struct Partial {
    // Multiplies the note's frequency; values that are not whole numbers give the metallic colour.
    double ratio;
    float gain;
    // Time constant in seconds, copied into Voice::decay.
    float decay;
};
// The highest note, MIDI 95 at about 1976 Hz, puts its 5.4 partial near 10.7 kHz, so raising the
// notes or ratios needs a sample rate with room above that.
constexpr Partial kBellPartials[] = {
    {.ratio = 1.0, .gain = 0.3f, .decay = 0.35f},
    {.ratio = 2.76, .gain = 0.1f, .decay = 0.15f},
    {.ratio = 5.4, .gain = 0.06f, .decay = 0.08f},
};

struct MissileVoices {
    // The slide is -150 semitones per second: over the 0.16 s gate that is 24 semitones, two
    // octaves, from 1800 Hz to 450 Hz.
    static constexpr Voice whine{.wave = Wave::Saw,
                                 .attack = 0.002f,
                                 .decay = 0.1f,
                                 .sustain = 0.3f,
                                 .release = 0.06f,
                                 .gain = 0.4f,
                                 .lowpass = 5000,
                                 .slide = -30.0f / 0.2f};
    static constexpr Voice puff{.wave = Wave::Noise,
                                .attack = 0.001f,
                                .decay = 0.04f,
                                .sustain = 0.0f,
                                .release = 0.03f,
                                .gain = 0.3f,
                                .lowpass = 3000};
};

}  // namespace

void renderStep(Bus& b) {
    // Noise through a resonant band-pass sweeping up and down, softened by a
    // low-pass: a quick airy whoosh rather than a hiss.
    const int64_t n = static_cast<int64_t>(b.size());
    const float sr = static_cast<float>(b.sr);
    // One-pole coefficient for a 2500 Hz cutoff, about 0.30 at 44100 Hz; it is constant, so it
    // stays outside the loop.
    const float lpk = 1.0f - std::exp(static_cast<float>(-2.0 * kPi) * 2500.0f / sr);
    Noise noise(77);
    float low = 0, band = 0, lp = 0;
    std::vector<float> left(b.size()), right(b.size());
    for (int64_t k = 0; k < n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        // The power of 0.6 moves the peak forward to about t = 0.31, giving a quick rise and a
        // slower fall, with silence at the start and near the end.
        const float env = std::sin(static_cast<float>(kPi) * std::pow(t, 0.6f));
        // The centre runs from 350 Hz up to 1850 Hz at the midpoint and back.
        const float fc = 350.0f + 1500.0f * std::sin(static_cast<float>(kPi) * t);
        const float f = 2.0f * std::sin(static_cast<float>(kPi) * fc / sr);
        // State-variable filter step: high uses low and band from the previous sample, then band
        // and low are updated in that order. The 0.4 is the damping, and a smaller value would
        // ring more sharply.
        const float high = noise.next() - low - 0.4f * band;
        band += f * high;
        low += f * band;
        lp += lpk * (band - lp);
        const float s = lp * env;
        const auto i = static_cast<size_t>(k);
        left[i] = s * (1.0f - t * 0.6f);  // sweeps across the stereo field
        right[i] = s * (0.4f + t * 0.6f);
    }
    // Left and right already hold their own levels, so each is added to one side only with a gain
    // of 1 and 0.
    addMono(b, 0, left.data(), left.size(), 1.0f, 0.0f);
    addMono(b, 0, right.data(), right.size(), 0.0f, 1.0f);
}

void renderCoin(Bus& b) {
    playTone(b, 0, sec(b, 0.06), midiToHz(83), CoinVoices::chime, 1.0f);                 // B5
    // Starts as the first note's gate ends, so that note's 0.02 s release overlaps this attack and
    // leaves no gap.
    playTone(b, sec(b, 0.06), sec(b, 0.19), midiToHz(88), CoinVoices::chimeHigh, 1.0f);  // E6
    playTone(b, sec(b, 0.06), sec(b, 0.2), midiToHz(100), CoinVoices::bell, 1.0f);  // sparkle two octaves up
}

void renderExplosion(Bus& b) {
    const int64_t n = static_cast<int64_t>(b.size());
    const float sr = static_cast<float>(b.sr);
    Noise noise(4242);
    float lp1 = 0, lp2 = 0, p = 0, crackle = 0;
    // Per-sample factor for a 0.25 s time constant. It is applied only after 0.08 s, so amp falls
    // to about 37% at 0.33 s.
    const float ampMul = std::exp(-1.0f / (0.25f * sr));
    float amp = 1.0f;
    Cursor c(b, 0);
    for (int64_t k = 0; k < n && c.alive; ++k) {
        const float t = static_cast<float>(k) / sr;
        // A 4 ms linear fade-in; k + 1 makes it start just above zero.
        const float a = std::min(1.0f, static_cast<float>(k + 1) / (0.004f * sr));
        const float fc = 200.0f + 4500.0f * std::exp(-t * 7.0f);
        // Recomputed for each sample because the cutoff falls from 4700 Hz toward 200 Hz. The two
        // one-pole stages below share it, for a steeper slope than one would give.
        const float kk = 1.0f - std::exp(static_cast<float>(-2.0 * kPi) * fc / sr);
        const float x = noise.next();
        lp1 += kk * (x - lp1);
        lp2 += kk * (lp1 - lp2);
        // Tests the generator state that next() just left, without drawing again. Ten zero bits
        // turn up about once in 1024 samples, and the 0.995 factor then fades the pop to about 37%
        // in 200 samples.
        if ((noise.s & 0x3ff) == 0) crackle = 1.0f;  // sparse pops keep it rough
        crackle *= 0.995f;
        const float boom = sine01(p) * std::exp(-t * 6.0f);
        // Accumulating phase keeps the wave continuous while the pitch drops from 125 Hz toward 55
        // Hz, and wrapping keeps p in the range sine01 needs to index its table.
        p = wrap01(p + (55.0f + 70.0f * std::exp(-t * 12.0f)) / sr);
        const float s = (lp2 * 1.6f + boom * 0.7f + x * crackle * 0.25f) * amp * a;
        if (t > 0.08f) amp *= ampMul;  // a short full-strength burst, then the rumble dies away
        c.put(s * 1.02f, s * 0.98f);
    }
}

void renderPowerup(Bus& b) {
    // C major arpeggio climbing two octaves, each note a touch louder and shorter.
    static constexpr int kNotes[] = {72, 76, 79, 84, 88, 91, 96};
    double t = 0;
    for (int i = 0; i < 7; ++i) {
        // Notes start 0.06 s apart but are held 0.055 s, so releases overlap the next attack; the
        // last is held for 0.2 s to finish the phrase.
        const double len = i == 6 ? 0.2 : 0.055;
        // Moves from -0.4 on the left to 0.38 on the right over the seven notes.
        const float pan = -0.4f + 0.13f * static_cast<float>(i);
        Voice lead = PowerupVoices::lead;
        lead.pan = pan;
        playTone(b, sec(b, t), sec(b, len), midiToHz(kNotes[i]), lead, 0.75f + 0.04f * static_cast<float>(i));
        Voice sub = PowerupVoices::sub;
        sub.pan = pan;
        playTone(b, sec(b, t), sec(b, len), midiToHz(kNotes[i] - 12), sub, 1.0f);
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
        // Starts at f0 and closes 63% of the distance to f1 in the first ninth of the buffer.
        // Since t is a fraction of the buffer, a longer bus stretches the glide.
        const float f = f1 + (f0 - f1) * std::exp(-t * 9.0f);
        // The attack is a fixed 2 ms whatever the buffer length, while the squared fall reaches
        // almost zero on the last frame.
        const float env = std::min(1.0f, static_cast<float>(k + 1) / (0.002f * sr)) * std::pow(1.0f - t, 2.0f);
        // The quieter overtone an octave up takes its phase from p, so it stays locked to the
        // fundamental; doubling can pass 1, hence the wrap.
        const float s = (sine01(p) + 0.25f * sine01(wrap01(p * 2.0f))) * env * gain;
        p = wrap01(p + f / sr);
        c.put(s, s);
    }
}

void renderTick(Bus& b) {
    playTone(b, 0, sec(b, 0.045), 1568.0, TickVoices::click, 1.0f);  // G6
    playTone(b, 0, sec(b, 0.03), 784.0, TickVoices::body, 1.0f);
}

void renderDeath(Bus& b) {
    playTone(b, 0, sec(b, 0.8), 880.0, DeathVoices::fall, 1.0f);
    playTone(b, 0, sec(b, 0.8), 440.0, DeathVoices::under, 1.0f);
}

void renderRevive(Bus& b) {
    // Bell partials on an E major arpeggio, overlapping, with a shimmer on top.
    static constexpr int kNotes[] = {76, 80, 83, 88, 92, 95};
    for (int i = 0; i < 6; ++i) {
        // Strikes fall at 0, 0.09 and so on to 0.45 s, while each is held for 0.55 s, so the first
        // is still held when the last begins.
        const int64_t at = sec(b, 0.09 * i);
        const int64_t len = sec(b, 0.55);
        Voice v = ReviveVoices::bell;
        v.pan = (i % 2 ? 0.5f : -0.5f);
        const double f = midiToHz(kNotes[i]);
        for (const Partial& p : kBellPartials) {
            v.gain = p.gain;
            v.decay = p.decay;
            playTone(b, at, len, f * p.ratio, v, 1.0f);
        }
    }
    playTone(b, 0, sec(b, 0.7), midiToHz(100), ReviveVoices::shimmer, 1.0f);
}

void renderMissile(Bus& b) {
    playTone(b, 0, sec(b, 0.16), 1800.0, MissileVoices::whine, 1.0f);
    // The frequency is a placeholder, since the noise branch of oscillate ignores phase and pitch;
    // the seed picks the noise sequence.
    playTone(b, 0, sec(b, 0.08), 1.0, MissileVoices::puff, 1.0f, 313);
}

void renderBird(Bus& b) {
    // Two quick upward chirps with a fast warble.
    const float sr = static_cast<float>(b.sr);
    // Each chirp lasts 0.09 s, which leaves 0.02 s of silence between them.
    const double starts[2] = {0.0, 0.11};
    for (double st : starts) {
        const int64_t len = sec(b, 0.09);
        float p = 0, wp = 0;
        // On a non-wrapping bus shorter than the start time the cursor is dead at once, and the
        // chirp is skipped without writing.
        Cursor c(b, sec(b, st));
        for (int64_t k = 0; k < len && c.alive; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(len);
            // The base climbs from 2100 Hz to nearly 3800 Hz, slowly at first because t is
            // squared, with a 38 Hz warble of 180 Hz either way.
            const float f = 2100.0f + 1700.0f * t * t + 180.0f * sine01(wp);
            wp = wrap01(wp + 38.0f / sr);
            // The square root puts the peak at t = 0.25, so the chirp opens fast and tapers while
            // the pitch is still rising.
            const float env = std::sin(static_cast<float>(kPi) * std::sqrt(t));
            const float s = sine01(p) * env * 0.5f;
            p = wrap01(p + f / sr);
            c.put(s * 0.9f, s * 1.1f);
        }
    }
}

}  // namespace cumulo::synth::detail
