// The clip catalogue: which clips exist, how long they are, and which code
// renders each. The pieces live beside this file by job: dsp (oscillators,
// envelopes, the mix bus), drums, notation (the song tables' parser), songs,
// effects and master (loudness, ceiling, 16-bit output).
#include "content/audio/synth.h"

#include <cmath>
#include <stdexcept>

#include "content/audio/dsp.h"
#include "content/audio/effects.h"
#include "content/audio/master.h"
#include "content/audio/songs.h"

namespace cumulo::synth {
namespace {

using namespace detail;

// One row of the catalogue. A new clip needs only a row in kClips: listing, lookup, duration and
// rendering all read from there.
struct ClipDef {
    const char* id;
    // Fixes the size of the bus before fn runs, so the renderer has to work within this length.
    double seconds;
    // Passed to both the Bus and master, so that mixing and finishing treat the clip alike.
    bool music;
    void (*fn)(Bus&);
};

// clipIds returns the ids in this order, so the music tracks must stay first, as the header
// promises.
const ClipDef kClips[] = {
    {.id = "music_menu", .seconds = kMenuSeconds, .music = true, .fn = renderMenu},
    {.id = "music_run", .seconds = kRunSeconds, .music = true, .fn = renderRun},
    {.id = "music_boss", .seconds = kBossSeconds, .music = true, .fn = renderBoss},
    {.id = "sfx_step", .seconds = 0.16, .music = false, .fn = renderStep},
    {.id = "sfx_coin", .seconds = 0.34, .music = false, .fn = renderCoin},
    {.id = "sfx_explosion", .seconds = 0.7, .music = false, .fn = renderExplosion},
    {.id = "sfx_powerup", .seconds = 0.6, .music = false, .fn = renderPowerup},
    {.id = "sfx_button",
     .seconds = 0.07,
     .music = false,
     .fn = [](Bus& b) { renderPop(b, 1100.0f, 600.0f, 0.8f); }},
    {.id = "sfx_back",
     .seconds = 0.09,
     .music = false,
     .fn = [](Bus& b) { renderPop(b, 600.0f, 280.0f, 0.8f); }},
    {.id = "sfx_tick", .seconds = 0.06, .music = false, .fn = renderTick},
    {.id = "sfx_death", .seconds = 1.0, .music = false, .fn = renderDeath},
    {.id = "sfx_revive", .seconds = 1.1, .music = false, .fn = renderRevive},
    {.id = "sfx_missile", .seconds = 0.22, .music = false, .fn = renderMissile},
    {.id = "sfx_bird", .seconds = 0.22, .music = false, .fn = renderBird},
};

const ClipDef* find(const std::string& id) {
    for (const auto& c : kClips)
        if (id == c.id) return &c;
    return nullptr;
}

// The reference points into the static table, so it stays valid after the call.
const ClipDef& require(const std::string& id) {
    const ClipDef* c = find(id);
    if (!c) throw std::invalid_argument("unknown sound clip: " + id);
    return *c;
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
    // Rounds because a length may not be exact in binary: music_run lasts 27.428... s, which at
    // 44100 must give 64 beats * 18900 = 1209600 frames. Cutting off the fraction could lose one
    // and shift the loop point.
    const auto frames = static_cast<size_t>(std::llround(def.seconds * sampleRate));
    Bus bus(frames, sampleRate, def.music);
    // The bus must be filled before master turns the finished mix into the returned Clip.
    def.fn(bus);
    return master(bus, def.music);
}

}  // namespace cumulo::synth
