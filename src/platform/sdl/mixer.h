#pragma once
// Sound through an SDL audio device. The scene's audio sources say what should
// play; once a frame the game's own mixer (engine/soft_mixer.h) follows them,
// and the device's callback pulls the mix from it. Without a device the game
// runs silent: sound is never a reason to fail.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/soft_mixer.h"

namespace plat {

// 16-bit interleaved samples of one clip.
struct ClipData {
    std::vector<std::int16_t> samples;
    int sampleRate = 44100;
    int channels = 1;
};

using ClipSource = std::function<ClipData(const std::string& id)>;

class Mixer {
public:
    Mixer(ClipSource source, eng::MixSettings settings);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the audio device. False (and one debug-log line) if there is
    // none; the mixer then stays silent and sync() does nothing.
    bool open();
    bool isOpen() const { return device_ != 0; }
    // The same on a worker thread: probing the sound servers can take a
    // tenth of a second, which would hold up the first frame. sync() finishes
    // the opening once the device is there; the game is silent until then.
    void openInBackground();
    bool opening() const { return opening_ != nullptr; }

    // Renders these clips on a worker thread, so the first frames are not
    // held up by synthesis. Clips still missing when needed are rendered at
    // once (effects), or start playing when ready (music).
    void preloadInBackground(std::vector<std::string> ids);

    // Makes the mix follow the scene's audio sources (once a frame).
    void sync(eng::Engine& e);

    eng::SoftMixer& core() { return core_; }

private:
    eng::MixClipPtr provide(const std::string& id, bool needNow);
    eng::MixClipPtr convert(const std::string& id, ClipData&& d) const;
    void collectPreloaded();
    bool finishOpen(SDL_AudioDeviceID device, const std::string& why);
    // Device probing and opening, paused: safe off the main thread.
    static SDL_AudioDeviceID openDevice(eng::SoftMixer* core, int rate, std::string* why);
    static void callback(void* core, Uint8* stream, int len);

    ClipSource source_;
    int rate_;
    eng::SoftMixer core_;
    SDL_AudioDeviceID device_ = 0;
    bool tried_ = false;
    // An SDL thread, not a std::thread: SDL frees its per-thread error
    // buffer only for threads it made.
    struct OpenJob;
    std::unique_ptr<OpenJob> opening_;
    void joinOpening();
    std::vector<std::string> wantPreload_;
    std::future<std::map<std::string, ClipData>> preload_;
    std::vector<std::string> preloadIds_;
    std::map<std::string, ClipData> ready_;  // preloaded, not yet asked for
};

}  // namespace plat
