#include "platform/sdl/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/log.h"

namespace plat {

namespace {
int toVolume(float v) { return static_cast<int>(std::lround(eng::clamp01(v) * MIX_MAX_VOLUME)); }

void put16(std::vector<Uint8>& b, std::uint16_t v) {
    b.push_back(static_cast<Uint8>(v & 0xff));
    b.push_back(static_cast<Uint8>(v >> 8));
}
void put32(std::vector<Uint8>& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v & 0xffff));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

struct Mixer::OpenJob {
    SDL_Thread* thread = nullptr;
    SDL_atomic_t done{0};
    bool ok = false;
    std::string why;
};

void Mixer::joinOpening() {
    if (!opening_) return;
    std::unique_ptr<OpenJob> job = std::move(opening_);
    if (job->thread) {
        SDL_WaitThread(job->thread, nullptr);
    } else {
        job->ok = openDevice(&job->why);  // no thread could be made: open here
    }
    finishOpen(job->ok, job->why);
}

Mixer::Mixer(ClipSource source) : source_(std::move(source)) {}

Mixer::~Mixer() {
    joinOpening();  // a device opened in the background is closed below
    if (preload_.valid()) preload_.wait();
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [id, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int Mixer::musicChannel(const std::string& clip) {
    if (clip == "music_menu") return 0;
    if (clip == "music_run") return 1;
    if (clip == "music_boss") return 2;
    return -1;
}

bool Mixer::openDevice(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = std::string("no audio (") + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // "dummy" is what SDL falls back to without sound hardware: nothing to hear.
    // ("disk", which writes the mix to a file, is honoured: tests listen that way.)
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        *why = "no audio device";
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *why = std::string("cannot open the audio device (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool Mixer::finishOpen(bool deviceOk, const std::string& why) {
    tried_ = true;
    if (!deviceOk) {
        eng::debugLog("sound off: " + why);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 fmt = 0;
    if (Mix_QuerySpec(&freq, &fmt, &channels) && freq > 0) {
        deviceRate_ = freq;
        deviceChannels_ = channels;
        deviceS16_ = fmt == AUDIO_S16SYS;
    }
    Mix_AllocateChannels(kMusicChannels + kEffectChannels);
    Mix_ReserveChannels(kMusicChannels);  // effects never take a music channel
    channelOwner_.assign(kMusicChannels + kEffectChannels, nullptr);
    open_ = true;
    if (!wantPreload_.empty()) preloadInBackground(std::move(wantPreload_));
    return true;
}

bool Mixer::open() {
    if (open_) return true;
    if (opening_) {
        joinOpening();
        return open_;
    }
    if (tried_) return false;  // said once already; stay silent
    std::string why;
    bool ok = openDevice(&why);
    return finishOpen(ok, why);
}

void Mixer::openInBackground() {
    if (open_ || tried_ || opening_) return;
    opening_ = std::make_unique<OpenJob>();
    opening_->thread = SDL_CreateThread(
        [](void* p) -> int {
            auto* job = static_cast<OpenJob*>(p);
            job->ok = openDevice(&job->why);
            SDL_AtomicSet(&job->done, 1);
            return 0;
        },
        "cumulo-audio-open", opening_.get());
}

void Mixer::preloadInBackground(std::vector<std::string> ids) {
    if (opening_) {
        wantPreload_ = std::move(ids);  // once the device is open
        return;
    }
    if (!open_ || !source_ || preload_.valid()) return;
    preloadIds_ = ids;
    ClipSource src = source_;
    preload_ = std::async(std::launch::async, [src, ids = std::move(ids)] {
        std::map<std::string, ClipData> out;
        for (const auto& id : ids) {
            try {
                out[id] = src(id);
            } catch (...) {
                out[id] = ClipData{};
            }
        }
        return out;
    });
}

void Mixer::collectPreloaded() {
    if (!preload_.valid()) return;
    if (preload_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    for (auto& [id, data] : preload_.get())
        if (!chunks_.count(id)) chunks_[id] = toChunk(std::move(data));
    preloadIds_.clear();
}

Mix_Chunk* Mixer::toChunk(ClipData&& d) {
    if (d.samples.empty() || d.sampleRate <= 0 || d.channels <= 0) return nullptr;
    if (deviceS16_ && d.sampleRate == deviceRate_ && d.channels == deviceChannels_) {
        // Already what the device plays: no copy, no conversion.
        raw_.push_back(std::move(d.samples));
        auto& buf = raw_.back();
        Mix_Chunk* c = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(buf.data()), static_cast<Uint32>(buf.size() * 2));
        if (!c) raw_.pop_back();
        return c;
    }
    // A WAV in memory: SDL_mixer converts it to the device format for us.
    std::uint32_t dataBytes = static_cast<std::uint32_t>(d.samples.size() * 2);
    std::vector<Uint8> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, static_cast<std::uint16_t>(d.channels));
    put32(b, static_cast<std::uint32_t>(d.sampleRate));
    put32(b, static_cast<std::uint32_t>(d.sampleRate * d.channels * 2));
    put16(b, static_cast<std::uint16_t>(d.channels * 2));
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (std::int16_t s : d.samples) put16(b, static_cast<std::uint16_t>(s));
    SDL_RWops* rw = SDL_RWFromConstMem(b.data(), static_cast<int>(b.size()));
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!c) eng::debugLog(std::string("sound: cannot load a clip (") + Mix_GetError() + ")");
    return c;
}

Mix_Chunk* Mixer::chunk(const std::string& id, bool wait) {
    if (auto it = chunks_.find(id); it != chunks_.end()) return it->second;
    collectPreloaded();
    if (auto it = chunks_.find(id); it != chunks_.end()) return it->second;
    bool pending = false;
    for (const auto& p : preloadIds_) pending = pending || p == id;
    if (pending) {
        if (!wait) return nullptr;
        preload_.wait();
        collectPreloaded();
        if (auto it = chunks_.find(id); it != chunks_.end()) return it->second;
    }
    ClipData d;
    if (source_) {
        try {
            d = source_(id);
        } catch (const std::exception& ex) {
            eng::debugLog("sound: no clip " + id + " (" + ex.what() + ")");
        }
    }
    return chunks_[id] = toChunk(std::move(d));
}

void Mixer::sync(eng::Engine& e) {
    if (opening_ && (!opening_->thread || SDL_AtomicGet(&opening_->done))) joinOpening();
    if (!open_) return;
    const auto& sources = e.scene().audioSources();

    // Music: one channel per track; its volume follows the source each frame.
    for (int ch = 0; ch < kMusicChannels; ++ch) {
        const eng::AudioSource* want = nullptr;
        for (const eng::AudioSource* s : sources)
            if (!s->isDead() && s->isPlaying() && musicChannel(s->clip) == ch) {
                want = s;
                break;
            }
        Track& t = tracks_[ch];
        if (!want) {
            if (t.source) Mix_HaltChannel(ch);
            t = Track{};
            continue;
        }
        if (t.source != want || t.plays != want->playCount() || !t.chunk) {
            Mix_Chunk* c = chunk(want->clip, false);
            if (!c) continue;  // still being rendered: starts when ready
            Mix_Volume(ch, toVolume(want->volume));
            Mix_PlayChannel(ch, c, want->loop ? -1 : 0);
            t = Track{want, want->playCount(), c};
        }
        Mix_Volume(ch, toVolume(want->volume));
    }

    // Effects: a new play() starts the clip on a free pool channel.
    for (auto& [src, fx] : effects_) fx.seen = false;
    for (const eng::AudioSource* s : sources) {
        if (s->isDead() || s->clip.empty() || musicChannel(s->clip) >= 0) continue;
        auto [it, fresh] = effects_.try_emplace(s);
        Effect& fx = it->second;
        fx.seen = true;
        bool owns = fx.channel >= 0 && channelOwner_[static_cast<std::size_t>(fx.channel)] == s &&
                    Mix_Playing(fx.channel) && Mix_GetChunk(fx.channel) == fx.chunk;
        if (s->isPlaying() && s->playCount() != fx.plays) {
            fx.plays = s->playCount();
            if (owns) Mix_HaltChannel(fx.channel);
            Mix_Chunk* c = chunk(s->clip, true);
            int ch = c ? Mix_PlayChannel(-1, c, s->loop ? -1 : 0) : -1;
            fx.channel = ch;
            fx.chunk = c;
            if (ch >= 0) {
                channelOwner_[static_cast<std::size_t>(ch)] = s;
                Mix_Volume(ch, toVolume(s->volume));
            }
        } else if (!s->isPlaying()) {
            fx.plays = s->playCount();
            if (owns) Mix_HaltChannel(fx.channel);
            fx.channel = -1;
        } else if (owns) {
            Mix_Volume(fx.channel, toVolume(s->volume));
        }
    }
    // Sources that are gone: their sound stops with them.
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        Effect& fx = it->second;
        if (fx.channel >= 0 && channelOwner_[static_cast<std::size_t>(fx.channel)] == it->first &&
            Mix_Playing(fx.channel) && Mix_GetChunk(fx.channel) == fx.chunk)
            Mix_HaltChannel(fx.channel);
        it = effects_.erase(it);
    }
}

}  // namespace plat
