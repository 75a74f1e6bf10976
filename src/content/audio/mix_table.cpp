#include "content/audio/mix_table.h"

namespace cumulo::content {

namespace {

struct EffectRow {
    const char* clip;
    eng::ClipMix mix;
};

// Every effect clip is mastered to the same loudness; these gains set their
// balance. Coins come in columns of a chime every 0.13 s: two copies at most
// and a low gain keep a column under an explosion. Sounds that mean danger or
// a change of state (explosion, death, revival, power) stay on top.
constexpr EffectRow kEffects[] = {
    {.clip = "sfx_coin", .mix = {.gain = 0.34f, .maxCopies = 2}},
    {.clip = "sfx_explosion", .mix = {.gain = 0.85f, .maxCopies = 2}},
    {.clip = "sfx_death", .mix = {.gain = 0.8f, .maxCopies = 1}},
    {.clip = "sfx_revive", .mix = {.gain = 0.7f, .maxCopies = 1}},
    {.clip = "sfx_powerup", .mix = {.gain = 0.7f, .maxCopies = 1}},
    {.clip = "sfx_missile", .mix = {.gain = 0.45f, .maxCopies = 3}},
    {.clip = "sfx_bird", .mix = {.gain = 0.4f, .maxCopies = 2}},
    {.clip = "sfx_step", .mix = {.gain = 0.6f, .maxCopies = 2}},
    {.clip = "sfx_button", .mix = {.gain = 0.6f, .maxCopies = 2}},
    {.clip = "sfx_back", .mix = {.gain = 0.6f, .maxCopies = 2}},
    {.clip = "sfx_tick", .mix = {.gain = 0.6f, .maxCopies = 1}},
};

}  // namespace

eng::MixSettings mixSettings(int sampleRate) {
    eng::MixSettings s;
    s.sampleRate = sampleRate;
    s.music = {"music_menu", "music_run", "music_boss"};
    // The tracks are mastered at -16 dBFS and the music controller plays them at
    // half volume (-6 dB): +4 dB brings the music back to about -18 dBFS.
    s.musicGain = 1.6f;
    s.effectDefault = {.gain = 0.6f, .maxCopies = 3};
    for (const EffectRow& r : kEffects) s.effects[r.clip] = r.mix;
    return s;
}

}  // namespace cumulo::content
