#pragma once
// Sound through SDL2_mixer. The scene's audio sources say what should play;
// once a frame the mixer makes the device agree. Without a device the game
// runs silent: sound is never a reason to fail.
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"

struct Mix_Chunk;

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
    static constexpr int kMusicChannels = 3;  // menu, run, boss: each fades on its own
    static constexpr int kEffectChannels = 24;

    explicit Mixer(ClipSource source);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the audio device. False (and one debug-log line) if there is
    // none; the mixer then stays silent and sync() does nothing.
    bool open();
    bool isOpen() const { return open_; }
    // The same on a worker thread: probing the sound servers can take a
    // tenth of a second, which would hold up the first frame. sync() finishes
    // the opening once the device is there; the game is silent until then.
    void openInBackground();
    bool opening() const { return opening_ != nullptr; }

    // Renders these clips on a worker thread, so the first frames are not
    // held up by synthesis. Clips still missing when needed are rendered at
    // once (effects), or start playing when ready (music).
    void preloadInBackground(std::vector<std::string> ids);

    // Makes the channels follow the scene's audio sources (once a frame).
    void sync(eng::Engine& e);

    // Channel a music clip plays on (0..2), or -1 if it is not music.
    static int musicChannel(const std::string& clip);

private:
    struct Track {  // one per music channel
        const void* source = nullptr;
        std::uint32_t plays = 0;
        Mix_Chunk* chunk = nullptr;
    };
    struct Effect {
        std::uint32_t plays = 0;
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        bool seen = false;
    };
    Mix_Chunk* chunk(const std::string& id, bool wait);
    Mix_Chunk* toChunk(ClipData&& d);
    void collectPreloaded();
    bool finishOpen(bool deviceOk, const std::string& why);
    // Device probing only, no channel set-up: safe off the main thread.
    static bool openDevice(std::string* why);

    ClipSource source_;
    bool open_ = false;
    bool tried_ = false;
    int deviceRate_ = 44100;
    int deviceChannels_ = 2;
    bool deviceS16_ = false;
    // Samples that chunks play straight from (clips already in the device's format).
    std::vector<std::vector<std::int16_t>> raw_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: clip has no sound
    // An SDL thread, not a std::thread: SDL frees its per-thread error
    // buffer only for threads it made.
    struct OpenJob;
    std::unique_ptr<OpenJob> opening_;
    void joinOpening();
    std::vector<std::string> wantPreload_;
    std::future<std::map<std::string, ClipData>> preload_;
    std::vector<std::string> preloadIds_;
    Track tracks_[kMusicChannels];
    std::unordered_map<const eng::AudioSource*, Effect> effects_;
    std::vector<const void*> channelOwner_;
};

}  // namespace plat
