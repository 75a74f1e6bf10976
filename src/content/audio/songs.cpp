/*
 * Holds the three tracks as data: voices, chord tables, melodies and drum patterns. Each render
 * function builds a Song on the given bus, which fixes tempo and chords, then has it add the lead,
 * the chord-driven parts and the drums one after another. The voices are static constants because
 * Song's note cache identifies a voice by its address. The Song, with its cache, lasts for one
 * render call only.
 */
#include "content/audio/songs.h"

#include "content/audio/notation.h"

namespace cumulo::synth::detail {
namespace {

// The voices of every track, one table each.
struct MenuVoices {
    // Soft square lead with echo, triangle bass, warm pad.
    static constexpr Voice lead{.wave = Wave::Square,
                                .duty = 0.5f,
                                .attack = 0.01f,
                                .decay = 0.35f,
                                .sustain = 0.45f,
                                .release = 0.12f,
                                .gain = 0.16f,
                                .lowpass = 2600,
                                .vibrato = 0.15f,
                                .vibratoDelay = 0.25f};
    // Fields left out keep Voice's defaults. Those that are given must stay in the order in which
    // Voice declares them, or the designated initialisers do not compile.
    static constexpr Voice bass{.wave = Wave::Triangle,
                                .attack = 0.005f,
                                .decay = 0.4f,
                                .sustain = 0.7f,
                                .release = 0.08f,
                                .gain = 0.42f};
    // With sustain at 0 the tone dies away in its decay, so it sounds plucked however long the
    // note is held.
    static constexpr Voice arp{.wave = Wave::Triangle,
                               .attack = 0.003f,
                               .decay = 0.12f,
                               .sustain = 0.0f,
                               .release = 0.05f,
                               .gain = 0.10f,
                               .pan = 0.45f};
    // The gain is low because Song::pad plays three notes at once: together 3 * 0.06 = 0.18. It
    // also spreads them around this pan, to -0.45, -0.1 and 0.25.
    static constexpr Voice pad{.wave = Wave::Triangle,
                               .attack = 0.35f,
                               .decay = 1.0f,
                               .sustain = 0.8f,
                               .release = 0.45f,
                               .gain = 0.06f,
                               .pan = -0.1f};
};

struct RunVoices {
    // Bright square lead, pumping saw bass, thin pulse arpeggio.
    static constexpr Voice lead{.wave = Wave::Square,
                                .duty = 0.5f,
                                .attack = 0.004f,
                                .decay = 0.18f,
                                .sustain = 0.55f,
                                .release = 0.06f,
                                .gain = 0.15f,
                                .pan = 0.1f,
                                .lowpass = 4200,
                                .vibrato = 0.12f,
                                .vibratoDelay = 0.18f};
    static constexpr Voice bass{.wave = Wave::Saw,
                                .attack = 0.003f,
                                .decay = 0.09f,
                                .sustain = 0.35f,
                                .release = 0.03f,
                                .gain = 0.30f,
                                .lowpass = 700};
    // Panned left, while the lead leans slightly right, which keeps the two square waves apart.
    static constexpr Voice arp{.wave = Wave::Square,
                               .duty = 0.125f,
                               .attack = 0.002f,
                               .decay = 0.06f,
                               .sustain = 0.0f,
                               .release = 0.03f,
                               .gain = 0.055f,
                               .pan = -0.45f,
                               .lowpass = 5000};
};

struct BossVoices {
    // 25% pulse lead, driving detuned saw bass, short pulse stabs.
    static constexpr Voice lead{.wave = Wave::Square,
                                .duty = 0.25f,
                                .attack = 0.004f,
                                .decay = 0.25f,
                                .sustain = 0.6f,
                                .release = 0.07f,
                                .gain = 0.15f,
                                .pan = 0.1f,
                                .lowpass = 3800,
                                .vibrato = 0.2f,
                                .vibratoRate = 6.5f,
                                .vibratoDelay = 0.15f};
    // The short release matters at this tempo: a sixteenth lasts only 0.1 s, and a longer tail
    // would blur the repeated notes.
    static constexpr Voice bass{.wave = Wave::Saw,
                                .attack = 0.002f,
                                .decay = 0.07f,
                                .sustain = 0.3f,
                                .release = 0.025f,
                                .gain = 0.28f,
                                .lowpass = 850,
                                .detune = 7};
    static constexpr Voice stab{.wave = Wave::Square,
                                .duty = 0.125f,
                                .attack = 0.002f,
                                .decay = 0.05f,
                                .sustain = 0.0f,
                                .release = 0.02f,
                                .gain = 0.05f,
                                .pan = -0.5f,
                                .lowpass = 4500};
};

}  // namespace

// Relaxed, F major: soft square lead with echo, triangle bass, warm pad, light kit.
void renderMenu(Bus& out) {
    // One entry per bar, and the count must equal kMenuBars: the clip's length comes from that
    // constant, while Song counts its bars from this list. "Bb|C" gives beats 24 to 26 to Bb and
    // 26 to 28 to C.
    Song song(out, kMenuBpm, {"F", "Am", "Bb", "C", "F", "Am", "Bb|C", "Dm", "Bb", "Am", "Gm", "C"});
    // The echo must be set before melody, which reads it while mixing. The taps come 0.75 and 1.5
    // beats after the note, at gains 0.3 and 0.09; the first falls between the melody's half-beat
    // steps.
    song.echoBeats = 0.75;
    song.echoGain = 0.3f;
    song.echoTaps = 2;
    song.melody(MenuVoices::lead, 8,
                {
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
    // Eight tokens make steps of half a beat. In the "Bb|C" bar the tones at beats 0 and 1.5
    // follow Bb, and those at 2 and 3 follow C, with no special pattern for the split.
    song.chordPart(MenuVoices::bass, 2, "0 - - 0 2 - 3 -");
    // Sixteen tokens make steps of a quarter beat, each sounding for 0.25 * 0.8 = 0.2 beats. Tone
    // 4 is the third an octave up.
    song.chordPart(MenuVoices::arp, 5, "0 1 2 3 2 1 0 1 2 3 4 3 2 1 2 3", 0.8f);
    song.pad(MenuVoices::pad, 4);

    const Song::Kit groove{.kick = "x.......x.......",
                           .snare = "....o.......o...",
                           .hat = "..o...o...o...o.",
                           .kickGain = 0.75f,
                           .snareGain = 0.35f,
                           .hatGain = 0.12f};
    // Differs from the groove only at the end: two extra soft snares and an open hat. Bars 4, 8
    // and 12 use it, so the last one leads back into the loop's start.
    const Song::Kit fill{.kick = "x.......x.......",
                         .snare = "....o.......o.oo",
                         .hat = "..o...o...o...O.",
                         .kickGain = 0.75f,
                         .snareGain = 0.35f,
                         .hatGain = 0.12f};
    song.drums(groove, fill, 4);
}

// Upbeat, C major: bright square lead, pumping saw bass, thin pulse arpeggio, four-on-the-floor.
void renderRun(Bus& out) {
    // Must hold kRunBars entries, and the melody below needs one string for each. No echo is set,
    // so echoTaps stays 0 and the lead sounds dry.
    Song song(out, kRunBpm,
              {"C", "G", "Am", "F", "C", "G", "F", "G", "Am", "F", "C", "G", "Am", "F", "Dm", "G"});
    song.melody(RunVoices::lead, 8,
                {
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
    // Mostly leaps between root and octave: over C the tones 0 and 3 are 36 and 48. Each sounds
    // for 0.5 * 0.7 = 0.35 beats, leaving a gap before the next.
    song.chordPart(RunVoices::bass, 2, "0 3 0 3 0 3 2 3", 0.7f);
    song.chordPart(RunVoices::arp, 4, "0 1 2 3 4 3 2 1 0 1 2 3 4 5 4 3", 0.6f);

    // The hat's accents fall between the kicks: 'x' there plays at 0.17, 'o' on the beat at 0.55 *
    // 0.17 = 0.0935.
    const Song::Kit groove{.kick = "x...x...x...x...",
                           .snare = "....x.......x...",
                           .hat = "o.x.o.x.o.x.o.xo",
                           .kickGain = 0.85f,
                           .snareGain = 0.5f,
                           .hatGain = 0.17f};
    // The hat rests after its open hit on the last beat, leaving room for the snare's four
    // sixteenths. This is heard in bars 8 and 16.
    const Song::Kit fill{.kick = "x...x...x...x.x.",
                         .snare = "....x...x.x.xxxx",
                         .hat = "o.x.o.x.o.x.O...",
                         .kickGain = 0.85f,
                         .snareGain = 0.5f,
                         .hatGain = 0.17f};
    song.drums(groove, fill, 8);
}

// Tense, A minor with the raised seventh: 25% pulse lead, driving saw bass in 16ths,
// busy kit.
void renderBoss(Bus& out) {
    // Must hold kBossBars entries. "E" has no 'm', so it parses as major, and its third is G#, the
    // raised seventh of A minor.
    Song song(out, kBossBpm,
              {"Am", "Am", "F", "E", "Am", "Am", "Dm", "E", "F", "G", "Em", "Am", "F", "Dm", "E", "E"});
    song.melody(BossVoices::lead, 8,
                {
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
    // The dots are real rests, and no tone is held. Over Am the tones 0 and 3 are 33 and 45; each
    // lasts 0.25 * 0.7 = 0.175 beats, or 0.07 s.
    song.chordPart(BossVoices::bass, 1, "0 . 0 0 3 . 0 . 0 . 0 0 3 . 0 2", 0.7f);
    // Every sixteenth is struck, but a legato of 0.5 silences half of each step, so the stabs stay
    // separate.
    song.chordPart(BossVoices::stab, 4, "0 2 3 2 0 2 3 4 0 2 3 2 1 2 3 5", 0.5f);

    const Song::Kit groove{.kick = "x.x...x.x.x...x.",
                           .snare = "....x.......x...",
                           .hat = "xoxoxoxoxoxoxoxo",
                           .kickGain = 0.85f,
                           .snareGain = 0.5f,
                           .hatGain = 0.13f};
    // The two open hats ring on over the empty steps after them, since drums mixes each hit whole
    // and never cuts one short.
    const Song::Kit fill{.kick = "x.x...x.x.x.x.x.",
                         .snare = "....x..xx.xxxxxx",
                         .hat = "xoxoxoxoO...O...",
                         .kickGain = 0.85f,
                         .snareGain = 0.5f,
                         .hatGain = 0.13f};
    song.drums(groove, fill, 8);
}

}  // namespace cumulo::synth::detail
