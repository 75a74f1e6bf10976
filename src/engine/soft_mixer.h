#pragma once
// The game's own mixer: the scene's audio sources in, 16-bit stereo out. The
// same code plays through a device (the window's and the browser's audio
// callback) and without one (the headless build writing a WAV), so what a
// test measures is what a player hears. No platform code here.
//
// What it does beyond adding voices up:
// - music tracks are voices of their own, each following its source's volume,
//   so the three tracks fade independently;
// - each effect clip has a gain and a cap on simultaneous copies; a new copy
//   over the cap steals the oldest (which fades out in a few milliseconds);
// - the master runs through a look-ahead limiter: the mix is delayed a few
//   milliseconds so the gain can glide down before a peak arrives (reaching
//   the threshold on the peak itself, never holding a flat top) and recover
//   slowly after it, then a soft knee under a ceiling below -1 dBFS as a
//   backstop, so no sum of sounds can clip.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Scene;
class AudioSource;

// How loud one clip plays and how many copies of it may sound at once.
struct ClipMix {
    float gain = 1.0f;
    int maxCopies = 4;
};

struct MixSettings {
    int sampleRate = 44100;
    // Clips that are music, each on a track of its own (the order is the track number).
    std::vector<std::string> music;
    float musicGain = 1.0f;
    ClipMix effectDefault{};
    std::map<std::string, ClipMix> effects;  // by clip id; others take effectDefault
    float limiterThreshold = 0.7f;           // the gain drops to hold peaks here (-3.1 dBFS)
    float limiterLookahead = 0.003f;         // s the mix is delayed: the gain's glide down
    float limiterRelease = 0.12f;            // s for the gain to recover most of the way
    float ceiling = 0.85f;                   // -1.4 dBFS: the knee never lets a sample past it
};

// Interleaved 16-bit stereo at the mixer's rate.
using MixClip = std::vector<std::int16_t>;
using MixClipPtr = std::shared_ptr<const MixClip>;

class SoftMixer {
public:
    // Gives the samples of a clip id, or null if it has none (yet). `needNow`
    // is true when a sound wants to start this frame; false lets a slow
    // source answer later (music starts when ready).
    using ClipProvider = std::function<MixClipPtr(const std::string& id, bool needNow)>;

    explicit SoftMixer(MixSettings settings, ClipProvider provider = {});

    // Makes the voices follow the scene's audio sources: once a frame, on the
    // main thread, after the engine's step.
    void follow(const Scene& scene);

    // Mixes the next `frames` stereo frames into `out` (2 * frames samples).
    // Safe to call from the audio device's own thread (one thread renders).
    void render(std::int16_t* out, std::size_t frames);

    // The music track a clip plays on, or -1 for an effect.
    int musicTrack(const std::string& clip) const;

    // For tests and the console: what is sounding now.
    int voices() const;
    int copies(const std::string& clip) const;
    std::map<std::string, int> sounding() const;  // copies by clip, fading ones left out
    std::uint64_t stolen() const;
    const MixSettings& settings() const { return settings_; }

private:
    struct Voice {
        MixClipPtr clip;
        std::string id;
        std::size_t pos = 0;  // frame
        bool loop = false;
        float gain = 0;  // now, moves toward target
        float target = 0;
        bool stopping = false;  // fading out, then dropped
        float fall = 0;         // gain lost per sample while stopping
        std::uint64_t age = 0;  // start order, for stealing the oldest
    };
    struct Follow {  // what a source last asked for
        std::uint32_t plays = 0;
        int voice = -1;  // key into voices_, -1 none
        bool seen = false;
    };
    MixClipPtr clip(const std::string& id, bool needNow);
    int startVoice(const std::string& id, MixClipPtr c, bool loop, float target);
    void stopVoice(int key);
    const ClipMix& effectMix(const std::string& id) const;

    MixSettings settings_;
    ClipProvider provider_;
    std::unordered_map<std::string, MixClipPtr> clips_;

    mutable std::mutex lock_;  // voices_ is shared with render()
    std::map<int, Voice> voices_;
    int nextKey_ = 0;
    std::uint64_t nextAge_ = 0;
    std::uint64_t stolen_ = 0;
    std::vector<float> scratch_;  // render()'s mix buffer

    // The limiter, over a window of `ahead_` samples: the mix waits in `delay_`
    // while the gain each sample needs goes through a running minimum
    // (`minima_`, a monotonic queue), a slow release (`env_`) and a running
    // mean (`glide_`), so the gain is down to a peak's need when it comes out.
    struct Need {
        std::uint64_t at;
        float gain;
    };
    void limit(float& l, float& r);
    std::size_t ahead_ = 1;
    std::uint64_t n_ = 0;       // samples through the limiter
    std::vector<float> delay_;  // 2 * ahead_, stereo ring
    std::vector<Need> minima_;  // ring of ahead_ + 1
    std::size_t minHead_ = 0, minSize_ = 0;
    std::vector<float> glide_;  // ring of ahead_ envelope values
    double glideSum_ = 0;
    float env_ = 1.0f;  // the gain needed, held down and released slowly
    float rampStep_;    // per-sample coefficient of the volume smoothing
    float stopStep_;    // per-sample fall of a stopping voice
    float release_;     // per-sample coefficient of the limiter's recovery

    struct Track {  // one per music clip
        const AudioSource* source = nullptr;
        std::uint32_t plays = 0;
        int voice = -1;
    };
    std::vector<Track> tracks_;
    std::unordered_map<const AudioSource*, Follow> effects_;
};

}  // namespace eng
