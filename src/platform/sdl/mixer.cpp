/*
 * Opens an SDL audio device, now or on a thread, and feeds the soft mixer with clips in its own
 * format. Both ways of opening end in finishOpen(), which starts playback and any preload that had
 * to wait for the device. The core asks provide() for clips, which takes them from the finished
 * preload or else calls the source. The opening thread works on its OpenJob and the preload task
 * on copies, so their results reach the mixer's members only after a join or through the future.
 */
#include "platform/sdl/mixer.h"

#include <chrono>
#include <cstring>

#include "engine/log.h"

namespace plat {

// Handed between threads: the worker fills device and why, and they are read only once it has been
// joined.
struct Mixer::OpenJob {
    SDL_Thread* thread = nullptr;
    SDL_atomic_t done{0};
    eng::SoftMixer* core = nullptr;
    int rate = 44100;
    SDL_AudioDeviceID device = 0;
    std::string why;
};

Mixer::Mixer(ClipSource source, eng::MixSettings settings)
    : source_(std::move(source)),
      rate_(settings.sampleRate),
      core_(std::move(settings), [this](const std::string& id, bool needNow) { return provide(id, needNow); }) {}

// The order matters: joining may still yield a device and start the waiting preload, so the
// preload is waited for second. The device closes last, while core_, which its callback renders
// from, still exists.
Mixer::~Mixer() {
    joinOpening();  // a device opened in the background is closed below
    if (preload_.valid()) preload_.wait();
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for a callback in progress
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// A stereo frame of 16-bit samples takes 4 bytes, so a 4096-byte buffer asks for 1024 frames.
void Mixer::callback(void* core, Uint8* stream, int len) {
    static_cast<eng::SoftMixer*>(core)->render(reinterpret_cast<std::int16_t*>(stream),
                                               static_cast<std::size_t>(len) / 4);
}

// On success the audio subsystem stays initialised and the destructor gives it back; a result of 0
// leaves nothing to undo.
SDL_AudioDeviceID Mixer::openDevice(eng::SoftMixer* core, int rate, std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = std::string("no audio (") + SDL_GetError() + ")";
        return 0;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // "dummy" is what SDL falls back to without sound hardware: nothing to hear.
    // ("disk", which writes the mix to a file, is honoured: tests listen that way.)
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        *why = "no audio device";
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Mixer::callback;
    want.userdata = core;
    // No changes allowed: SDL converts to whatever the hardware wants, so the
    // mixer always works at its own rate and format.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (dev == 0) {
        *why = std::string("cannot open the audio device (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return dev;
}

void Mixer::joinOpening() {
    if (!opening_) return;
    // Taken out of opening_ first: finishOpen() may call preloadInBackground(), which would only
    // put the ids aside again while opening_ is set.
    std::unique_ptr<OpenJob> job = std::move(opening_);
    if (job->thread) {
        SDL_WaitThread(job->thread, nullptr);
    } else {
        job->device = openDevice(&core_, rate_, &job->why);  // no thread could be made: open here
    }
    finishOpen(job->device, job->why);
}

bool Mixer::finishOpen(SDL_AudioDeviceID device, const std::string& why) {
    // After a failure this keeps open() and openInBackground() from probing again.
    tried_ = true;
    if (!device) {
        eng::debugLog("sound off: " + why);
        return false;
    }
    device_ = device;
    // SDL opens devices paused; the callback starts being called from here on.
    SDL_PauseAudioDevice(device_, 0);
    if (!wantPreload_.empty()) preloadInBackground(std::move(wantPreload_));
    return true;
}

bool Mixer::open() {
    if (device_) return true;
    if (opening_) {
        joinOpening();
        return device_ != 0;
    }
    if (tried_) return false;  // said once already; stay silent
    std::string why;
    SDL_AudioDeviceID dev = openDevice(&core_, rate_, &why);
    return finishOpen(dev, why);
}

void Mixer::openInBackground() {
    if (device_ || tried_ || opening_) return;
    opening_ = std::make_unique<OpenJob>();
    opening_->core = &core_;
    opening_->rate = rate_;
    // If no thread can be made, thread stays null and the next sync() opens the device itself
    // through joinOpening().
    opening_->thread = SDL_CreateThread(
        [](void* p) -> int {
            auto* job = static_cast<OpenJob*>(p);
            job->device = openDevice(job->core, job->rate, &job->why);
            // Set last, since sync() takes it to mean that the join will hardly wait.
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
    // One preload runs at a time; a request made before the last one is collected is dropped.
    if (!device_ || !source_ || preload_.valid()) return;
    preloadIds_ = ids;
    ClipSource src = source_;
    // The source runs on this task while provide() may call it for another clip, so it must bear
    // being called from two threads at once.
    preload_ = std::async(std::launch::async, [src, ids = std::move(ids)] {
        std::map<std::string, ClipData> out;
        for (const auto& id : ids) {
            try {
                out[id] = src(id);
            } catch (...) {
                // An empty clip stands in for one that failed, so the remaining ids are still
                // rendered.
                out[id] = ClipData{};
            }
        }
        return out;
    });
}

void Mixer::collectPreloaded() {
    if (!preload_.valid()) return;
    if (preload_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() leaves the future invalid, which allows another preload; a clip already waiting in
    // ready_ is kept over the new one.
    for (auto& [id, data] : preload_.get()) ready_.try_emplace(id, std::move(data));
    preloadIds_.clear();
}

// Gives an empty clip for unusable data, never null, as null from provide() means not ready yet.
// Mono samples a, b become a, a, b, b.
eng::MixClipPtr Mixer::convert(const std::string& id, ClipData&& d) const {
    if (d.samples.empty() || d.channels <= 0 || d.channels > 2) return std::make_shared<eng::MixClip>();
    if (d.sampleRate != rate_) {
        eng::debugLog("sound: clip " + id + " is not at the mixer's rate");
        return std::make_shared<eng::MixClip>();
    }
    if (d.channels == 2) return std::make_shared<eng::MixClip>(std::move(d.samples));
    auto stereo = std::make_shared<eng::MixClip>(d.samples.size() * 2);
    for (std::size_t i = 0; i < d.samples.size(); ++i) (*stereo)[2 * i] = (*stereo)[2 * i + 1] = d.samples[i];
    return stereo;
}

eng::MixClipPtr Mixer::provide(const std::string& id, bool needNow) {
    collectPreloaded();
    if (auto it = ready_.find(id); it != ready_.end()) {
        ClipData d = std::move(it->second);
        // Each preloaded clip is handed out once; asking for the id again goes to the source.
        ready_.erase(it);
        return convert(id, std::move(d));
    }
    bool pending = false;
    for (const auto& p : preloadIds_) pending = pending || p == id;
    if (pending) {
        if (!needNow) return nullptr;
        preload_.wait();
        // Ends after one more round: the finished preload is now collected, which empties
        // preloadIds_.
        return provide(id, needNow);
    }
    ClipData d;
    if (source_) {
        try {
            d = source_(id);
        } catch (const std::exception& ex) {
            eng::debugLog("sound: no clip " + id + " (" + ex.what() + ")");
        }
    }
    return convert(id, std::move(d));
}

void Mixer::sync(eng::Engine& e) {
    if (opening_ && (!opening_->thread || SDL_AtomicGet(&opening_->done))) joinOpening();
    if (!device_) return;
    core_.follow(e.scene());
}

}  // namespace plat
