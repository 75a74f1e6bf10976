// Song notation. Every bar is a string of space-separated tokens, one per step:
// a note ("C5", "F#4", "Bb3"), "-" to hold the previous note, "." for a rest.
// Chord parts use digits for chord tones (0 root, 1 third, 2 fifth, 3 root an
// octave up, ...). Chords are given per bar; "Bb|C" splits the bar in two.
// A malformed table is a programming error: std::logic_error.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/audio/dsp.h"

namespace cumulo::synth::detail {

// MIDI number of a note name such as "C5", "F#4" or "Bb3".
int parseNote(std::string_view tok);

// The space-separated tokens of a bar.
std::vector<std::string_view> tokens(std::string_view s);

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

// "F", "Am", "Bb": a major or minor triad.
Chord parseChord(std::string_view s);

// One song being written into a bus: its tempo, its chords and its parts.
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

    Song(Bus& b, double bpm, std::initializer_list<const char*> chordBars);

    int64_t frameAt(double beat) const { return std::llround(beat * framesPerBeat); }
    const Chord& chordAt(double beat) const {
        const auto h = static_cast<size_t>(std::floor(beat / 2.0));
        return halves[std::min(h, halves.size() - 1)];
    }

    void note(const Voice& v, int64_t start, int64_t gate, int midi, float pan, bool echo = false);

    // A line written note by note; each bar must hold exactly stepsPerBar tokens.
    void melody(const Voice& v, int stepsPerBar, std::initializer_list<const char*> barList,
                float legato = 0.9f);

    // A pattern of chord tones repeated every bar (bass lines, arpeggios).
    void chordPart(const Voice& v, int octave, const char* pattern, float legato = 0.85f);

    // Held chords, one per chord change.
    void pad(const Voice& v, int octave);

    // 16-step drum lanes: 'x' full, 'o' soft, '.' silent. `fill` replaces the
    // pattern on the last bar of every 4 or 8 (whatever fillEvery says).
    struct Kit {
        const char* kick;
        const char* snare;
        const char* hat;  // 'x'/'o' closed, 'O' open
        float kickGain, snareGain, hatGain;
    };
    void drums(const Kit& groove, const Kit& fill, int fillEvery);
};

}  // namespace cumulo::synth::detail
