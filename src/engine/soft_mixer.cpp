#include "engine/soft_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/components.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace eng {

namespace {

// Volume changes glide over about 5 ms, and a stopped or stolen voice fades
// out in 4 ms: a step in gain is a click.
constexpr float kGlideSeconds = 0.005f;
constexpr float kStopSeconds = 0.004f;

// The soft knee from the limiter's threshold up to the ceiling: identity below
// the knee, and it only approaches the ceiling, never reaches it.
inline float knee(float x, float k, float ceiling) {
    const float a = std::fabs(x);
    if (a <= k) return x;
    const float u = (a - k) / (ceiling - k);
    const float y = k + (ceiling - k) * u / (1.0f + u);
    return x < 0 ? -y : y;
}

inline std::int16_t toPcm(float x) {
    const float v = std::clamp(x * 32767.0f, -32767.0f, 32767.0f);
    return static_cast<std::int16_t>(std::lround(v));
}

}  // namespace

SoftMixer::SoftMixer(MixSettings settings, ClipProvider provider)
    : settings_(std::move(settings)), provider_(std::move(provider)) {
    const float sr = static_cast<float>(std::max(1, settings_.sampleRate));
    rampStep_ = 1.0f - std::exp(-1.0f / (kGlideSeconds * sr));
    stopStep_ = 1.0f / (kStopSeconds * sr);
    release_ = 1.0f - std::exp(-1.0f / (std::max(0.001f, settings_.limiterRelease) * sr));
    ahead_ =
        static_cast<std::size_t>(std::max(1.0f, std::round(std::max(0.0f, settings_.limiterLookahead) * sr)));
    delay_.assign(2 * ahead_, 0.0f);
    minima_.assign(ahead_ + 1, Need{0, 1.0f});
    glide_.assign(ahead_, 1.0f);
    glideSum_ = static_cast<double>(ahead_);
    tracks_.resize(settings_.music.size());
}

// One stereo sample in, the one `ahead_ - 1` samples older out, under a gain
// that is the mean of the held-down need over the last `ahead_` samples. Every
// value in that mean is at most the need of the sample coming out, so it
// leaves at or under the threshold, and the gain moves smoothly to get there.
void SoftMixer::limit(float& l, float& r) {
    const float th = settings_.limiterThreshold;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float need = peak > th ? th / peak : 1.0f;
    const std::size_t cap = minima_.size();
    // Running minimum of the need over the window: drop what the new one beats
    // and what has left the window, then the front is the minimum.
    while (minSize_ > 0 && minima_[(minHead_ + minSize_ - 1) % cap].gain >= need) --minSize_;
    minima_[(minHead_ + minSize_) % cap] = Need{n_, need};
    ++minSize_;
    while (minima_[minHead_].at + ahead_ <= n_) {
        minHead_ = (minHead_ + 1) % cap;
        --minSize_;
    }
    const float held = minima_[minHead_].gain;
    env_ = held < env_ ? held : env_ + (held - env_) * release_;
    const std::size_t slot = n_ % ahead_;
    glideSum_ += static_cast<double>(env_) - static_cast<double>(glide_[slot]);
    glide_[slot] = env_;
    const float gain = std::min(1.0f, static_cast<float>(glideSum_ / static_cast<double>(ahead_)));
    // The ring's oldest sample is the one that leaves: `ahead_ - 1` behind.
    const std::size_t out = (n_ + 1) % ahead_;
    const float ol = ahead_ == 1 ? l : delay_[2 * out], orr = ahead_ == 1 ? r : delay_[2 * out + 1];
    delay_[2 * slot] = l;
    delay_[2 * slot + 1] = r;
    ++n_;
    l = ol * gain;
    r = orr * gain;
}

int SoftMixer::musicTrack(const std::string& clip) const {
    for (std::size_t i = 0; i < settings_.music.size(); ++i)
        if (settings_.music[i] == clip) return static_cast<int>(i);
    return -1;
}

const ClipMix& SoftMixer::effectMix(const std::string& id) const {
    auto it = settings_.effects.find(id);
    return it == settings_.effects.end() ? settings_.effectDefault : it->second;
}

MixClipPtr SoftMixer::clip(const std::string& id, bool needNow) {
    if (auto it = clips_.find(id); it != clips_.end()) return it->second;
    MixClipPtr c = provider_ ? provider_(id, needNow) : nullptr;
    // A clip that is not there yet may come later; one that came is kept.
    if (c || needNow) clips_[id] = c;
    return c;
}

int SoftMixer::startVoice(const std::string& id, MixClipPtr c, bool loop, float target) {
    // Called with lock_ held.
    const int key = nextKey_++;
    Voice v;
    v.clip = std::move(c);
    v.id = id;
    v.loop = loop;
    v.gain = target;  // a sound starts at its level; only later changes glide
    v.target = target;
    v.age = nextAge_++;
    voices_.emplace(key, std::move(v));
    return key;
}

void SoftMixer::stopVoice(int key) {
    // Called with lock_ held.
    if (auto it = voices_.find(key); it != voices_.end() && !it->second.stopping) {
        it->second.stopping = true;
        it->second.fall = std::max(it->second.gain, 1e-4f) * stopStep_;
    }
}

void SoftMixer::follow(const Scene& scene) {
    const auto& sources = scene.audioSources();
    // Fetch new clips first, outside the lock: a clip may take a while to
    // come, and the device's thread must not wait for it.
    for (const AudioSource* s : sources)
        if (!s->isDead() && s->isPlaying() && !s->clip.empty() && !clips_.count(s->clip))
            clip(s->clip, musicTrack(s->clip) < 0);
    std::lock_guard<std::mutex> g(lock_);

    // Music: one voice per track; its volume follows the source each frame.
    for (std::size_t ch = 0; ch < tracks_.size(); ++ch) {
        const AudioSource* want = nullptr;
        for (const AudioSource* s : sources)
            if (!s->isDead() && s->isPlaying() && s->clip == settings_.music[ch]) {
                want = s;
                break;
            }
        Track& t = tracks_[ch];
        if (!want) {
            if (t.voice >= 0) stopVoice(t.voice);
            t = Track{};
            continue;
        }
        const float level = clamp01(want->volume) * settings_.musicGain;
        if (t.source != want || t.plays != want->playCount() || t.voice < 0) {
            MixClipPtr c = clip(want->clip, false);
            if (!c) continue;  // still being rendered: starts when ready
            if (t.voice >= 0) stopVoice(t.voice);
            t = Track{want, want->playCount(), startVoice(want->clip, std::move(c), want->loop, level)};
        }
        if (auto it = voices_.find(t.voice); it != voices_.end()) it->second.target = level;
    }

    // Effects: a new play() starts a copy; the cap steals the oldest copy.
    for (auto& [src, fx] : effects_) fx.seen = false;
    for (const AudioSource* s : sources) {
        if (s->isDead() || s->clip.empty() || musicTrack(s->clip) >= 0) continue;
        Follow& fx = effects_[s];
        fx.seen = true;
        const ClipMix& mix = effectMix(s->clip);
        const float level = clamp01(s->volume) * mix.gain;
        auto mine = voices_.find(fx.voice);
        const bool owns = mine != voices_.end() && !mine->second.stopping;
        if (s->isPlaying() && s->playCount() != fx.plays) {
            fx.plays = s->playCount();
            if (owns) stopVoice(fx.voice);
            fx.voice = -1;
            MixClipPtr c = clip(s->clip, true);
            if (!c || c->empty()) continue;
            // Over the cap: the oldest copies give way to the newest.
            std::vector<std::pair<std::uint64_t, int>> same;
            for (const auto& [key, v] : voices_)
                if (!v.stopping && v.id == s->clip) same.emplace_back(v.age, key);
            std::sort(same.begin(), same.end());
            const auto cap = static_cast<std::size_t>(std::max(1, mix.maxCopies));
            for (std::size_t i = 0; i + cap <= same.size(); ++i) {
                stopVoice(same[i].second);
                ++stolen_;
            }
            fx.voice = startVoice(s->clip, std::move(c), s->loop, level);
        } else if (!s->isPlaying()) {
            fx.plays = s->playCount();
            if (owns) stopVoice(fx.voice);
            fx.voice = -1;
        } else if (owns) {
            mine->second.target = level;
        }
    }
    // Sources that are gone: their sound stops with them.
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (it->second.voice >= 0) stopVoice(it->second.voice);
        it = effects_.erase(it);
    }
}

void SoftMixer::render(std::int16_t* out, std::size_t frames) {
    // Kept between calls: the device's thread should not allocate every buffer.
    std::vector<float>& mix = scratch_;
    mix.assign(frames * 2, 0.0f);
    {
        std::lock_guard<std::mutex> g(lock_);
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            const MixClip& c = *v.clip;
            const std::size_t len = c.size() / 2;
            bool done = len == 0;
            for (std::size_t i = 0; i < frames && !done; ++i) {
                if (v.pos >= len) {
                    if (!v.loop) {
                        done = true;
                        break;
                    }
                    v.pos = 0;
                }
                if (v.stopping) {
                    v.gain -= v.fall;
                    if (v.gain <= 0) {
                        done = true;
                        break;
                    }
                } else {
                    v.gain += (v.target - v.gain) * rampStep_;
                }
                mix[2 * i] += static_cast<float>(c[2 * v.pos]) * (v.gain / 32768.0f);
                mix[2 * i + 1] += static_cast<float>(c[2 * v.pos + 1]) * (v.gain / 32768.0f);
                ++v.pos;
            }
            it = done ? voices_.erase(it) : std::next(it);
        }
    }
    // The master: the look-ahead limiter, then the knee under the ceiling.
    const float th = settings_.limiterThreshold;
    for (std::size_t i = 0; i < frames; ++i) {
        float l = mix[2 * i], r = mix[2 * i + 1];
        limit(l, r);
        out[2 * i] = toPcm(knee(l, th, settings_.ceiling));
        out[2 * i + 1] = toPcm(knee(r, th, settings_.ceiling));
    }
}

int SoftMixer::voices() const {
    std::lock_guard<std::mutex> g(lock_);
    return static_cast<int>(voices_.size());
}

int SoftMixer::copies(const std::string& clip) const {
    std::lock_guard<std::mutex> g(lock_);
    int n = 0;
    for (const auto& [key, v] : voices_) n += !v.stopping && v.id == clip;
    return n;
}

std::map<std::string, int> SoftMixer::sounding() const {
    std::lock_guard<std::mutex> g(lock_);
    std::map<std::string, int> n;
    for (const auto& [key, v] : voices_)
        if (!v.stopping) ++n[v.id];
    return n;
}

std::uint64_t SoftMixer::stolen() const {
    std::lock_guard<std::mutex> g(lock_);
    return stolen_;
}

}  // namespace eng
