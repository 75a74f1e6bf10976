/*
 * Turns the text tables of a song into sound mixed into a Bus. Constructing a Song parses its
 * chords into half bars first, because chordPart and pad take their pitches from there. These two
 * and melody convert beats to frames and hand every note to Song::note, which synthesises or
 * reuses a buffer and mixes it. Drums go another way: each hit is rendered once per call and mixed
 * straight into the bus.
 */
#include "content/audio/notation.h"

#include <stdexcept>
#include <string>

#include "content/audio/drums.h"

namespace cumulo::synth::detail {

// C4 comes out as 60, since octave 0 starts at 12. "Bb3" gives 11 - 1 + 12 * 4 = 58. An accidental
// may cross the octave's edge: "Cb4" is 59.
int parseNote(std::string_view tok) {
    static constexpr int kPc[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (tok.empty() || tok[0] < 'A' || tok[0] > 'G') throw std::logic_error("bad note in song table");
    int pc = kPc[tok[0] - 'A'];
    size_t i = 1;
    if (i < tok.size() && tok[i] == '#') {
        ++pc;
        ++i;
    } else if (i < tok.size() && tok[i] == 'b') {
        --pc;
        ++i;
    }
    // Exactly one octave digit must remain. The length test comes first, so "F#" throws before
    // tok[i] is read past its end.
    if (i + 1 != tok.size() || tok[i] < '0' || tok[i] > '8') throw std::logic_error("bad octave in song table");
    return 12 * (tok[i] - '0' + 1) + pc;
}

// The views point into s, so its characters must outlive the result. Repeated spaces count as one
// gap.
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

Chord parseChord(std::string_view s) {
    if (s.empty()) throw std::logic_error("empty chord in song table");
    std::string note(s);
    bool minor = false;
    if (note.size() > 1 && note.back() == 'm') {
        minor = true;
        note.pop_back();
    }
    // A dummy octave lets parseNote read the root, and % 12 removes it again: "Bb" becomes "Bb0",
    // 22, then 10.
    note += '0';
    return Chord{parseNote(note) % 12, minor};
}

Song::Song(Bus& b, double bpm, std::initializer_list<const char*> chordBars)
    : bus(b), framesPerBeat(b.sr * 60.0 / bpm), bars(static_cast<int>(chordBars.size())) {
    for (const char* bar : chordBars) {
        std::string_view sv(bar);
        const size_t split = sv.find('|');
        // Without a '|', split is npos and substr takes the whole bar, so both halves get the same
        // chord.
        const Chord first = parseChord(sv.substr(0, split));
        const Chord second = split == std::string_view::npos ? first : parseChord(sv.substr(split + 1));
        halves.push_back(first);
        halves.push_back(second);
    }
}

void Song::note(const Voice& v, int64_t start, int64_t gate, int midi, float pan, bool echo) {
    // Pan stays out of the key because it is applied only while mixing. The voice is keyed by
    // address, so it must outlive the Song.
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

void Song::melody(const Voice& v, int stepsPerBar, std::initializer_list<const char*> barList, float legato) {
    if (static_cast<int>(barList.size()) != bars) throw std::logic_error("melody length differs from song");
    const double stepBeats = 4.0 / stepsPerBar;
    // -1 means no note is pending. This state lives outside the bar loop, so a "-" opening a bar
    // extends the note of the bar before.
    int pitch = -1;
    double noteStart = 0, noteLen = 0;
    double beat = 0;
    // A note can be mixed only once its length is known: at the next note, at a rest, or after the
    // last bar.
    auto flush = [&] {
        if (pitch >= 0) {
            const int64_t s = frameAt(noteStart);
            note(v, s, frameAt(noteStart + noteLen * legato) - s, pitch, v.pan, true);
        }
        pitch = -1;
    };
    for (const char* bar : barList) {
        const auto toks = tokens(bar);
        if (static_cast<int>(toks.size()) != stepsPerBar)
            throw std::logic_error("bar length wrong in song table");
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

void Song::chordPart(const Voice& v, int octave, const char* pattern, float legato) {
    const auto toks = tokens(pattern);
    const double stepBeats = 4.0 / static_cast<double>(toks.size());
    for (int bar = 0; bar < bars; ++bar) {
        for (size_t i = 0; i < toks.size(); ++i) {
            const auto t = toks[i];
            if (t == "-" || t == ".") continue;
            if (t.size() != 1 || t[0] < '0' || t[0] > '9')
                throw std::logic_error("bad chord tone in song table");
            // Counts the holds, up to the bar's end only. In "0 - - 0 2 - 3 -" the first tone
            // lasts 3 * 0.5 * 0.85 = 1.275 beats.
            size_t j = i + 1;
            while (j < toks.size() && toks[j] == "-") ++j;
            const double beat = bar * 4.0 + static_cast<double>(i) * stepBeats;
            // The chord is picked at the onset, so a tone held across a chord change keeps its
            // first chord.
            const int midi = chordAt(beat).tone(t[0] - '0', octave);
            const int64_t s = frameAt(beat);
            const int64_t e = frameAt(beat + static_cast<double>(j - i) * stepBeats * legato);
            note(v, s, e - s, midi, v.pan);
        }
    }
}

void Song::pad(const Voice& v, int octave) {
    size_t h = 0;
    while (h < halves.size()) {
        // Equal neighbouring halves join into one chord that is not struck again. A half is 2
        // beats, so a one-bar chord ends at beat 3.9.
        size_t e = h + 1;
        while (e < halves.size() && halves[e].root == halves[h].root && halves[e].minor == halves[h].minor) ++e;
        const int64_t s = frameAt(h * 2.0);
        const int64_t end = frameAt(e * 2.0 - 0.1);
        for (int i = 0; i < 3; ++i)
            note(v, s, end - s, halves[h].tone(i, octave), v.pan + static_cast<float>(i - 1) * 0.35f);
        h = e;
    }
}

// Each lane must hold 16 characters, as steps are read without a length check, and fillEvery must
// not be 0.
void Song::drums(const Kit& groove, const Kit& fill, int fillEvery) {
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

}  // namespace cumulo::synth::detail
