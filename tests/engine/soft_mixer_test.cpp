// The game's own mixer, without any device: the scene's sources in, samples out.
#include "engine/soft_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFrame = kRate / 60;  // samples of one game frame

// A constant level: every sample the same, so gains can be read off the output.
eng::MixClipPtr flat(double seconds, std::int16_t level) {
    return std::make_shared<eng::MixClip>(static_cast<std::size_t>(seconds * kRate) * 2, level);
}

struct MixerFixture : ::testing::Test {
    eng::Engine e;
    std::map<std::string, int> asked;
    eng::MixSettings settings = [] {
        eng::MixSettings s;
        s.sampleRate = kRate;
        s.music = {"music_a", "music_b"};
        s.musicGain = 1.0f;
        s.effectDefault = {.gain = 1.0f, .maxCopies = 4};
        s.effects["chime"] = {.gain = 0.5f, .maxCopies = 2};
        return s;
    }();
    std::unique_ptr<eng::SoftMixer> mixer;

    void SetUp() override {
        e.clipLength = [](const std::string& id) { return id.rfind("music", 0) == 0 ? 10.0 : 0.3; };
        mixer = std::make_unique<eng::SoftMixer>(settings, [this](const std::string& id, bool) {
            ++asked[id];
            return flat(id.rfind("music", 0) == 0 ? 10.0 : 0.3, id == "loud" ? 30000 : 3000);
        });
    }
    eng::AudioSource* source(const std::string& name, const std::string& clip) {
        auto* s = e.scene().create(name)->add<eng::AudioSource>();
        s->clip = clip;
        return s;
    }
    // One game frame: the engine steps, the mixer follows, one frame of samples.
    std::vector<std::int16_t> frame(int samples = kFrame) {
        e.step(1.f / 60);
        mixer->follow(e.scene());
        std::vector<std::int16_t> out(static_cast<std::size_t>(samples) * 2);
        mixer->render(out.data(), static_cast<std::size_t>(samples));
        return out;
    }
    static int peak(const std::vector<std::int16_t>& s) {
        int p = 0;
        for (auto v : s) p = std::max(p, std::abs(static_cast<int>(v)));
        return p;
    }
};

TEST_F(MixerFixture, MusicTracksFollowTheirSourcesEachOnItsOwn) {
    auto* a = source("A", "music_a");
    auto* b = source("B", "music_b");
    a->loop = b->loop = true;
    e.step(1.f / 60);
    a->volume = 0.5f;
    a->play();
    auto out = frame();
    EXPECT_EQ(mixer->copies("music_a"), 1);
    EXPECT_EQ(mixer->copies("music_b"), 0) << "the second track was not asked for";
    EXPECT_NEAR(out.back(), 1500, 2);

    // A fade moves the volume smoothly; the track is not restarted.
    a->volume = 0.25f;
    b->volume = 1.0f;
    b->play();
    for (int i = 0; i < 3; ++i) out = frame();
    EXPECT_EQ(mixer->voices(), 2);
    EXPECT_NEAR(out.back(), 750 + 3000, 3);

    // A stopped track fades out in a few milliseconds and leaves.
    a->stop();
    b->stop();
    out = frame();
    EXPECT_EQ(out.back(), 0);
    EXPECT_EQ(mixer->voices(), 0);
    EXPECT_EQ(asked["music_a"], 1) << "clips are fetched once and kept";
}

TEST_F(MixerFixture, ACopyOverTheCapStealsTheOldest) {
    // Three sources of one clip, as three coins picked up one after another.
    std::vector<eng::AudioSource*> coins;
    for (int i = 0; i < 3; ++i) coins.push_back(source("Coin" + std::to_string(i), "chime"));
    e.step(1.f / 60);
    coins[0]->play();
    frame();
    coins[1]->play();
    auto two = frame();
    EXPECT_EQ(mixer->copies("chime"), 2);
    EXPECT_NEAR(two.back(), 3000, 2) << "two copies at gain 0.5";
    coins[2]->play();
    auto three = frame();
    EXPECT_EQ(mixer->copies("chime"), 2) << "the cap holds";
    EXPECT_EQ(mixer->stolen(), 1u);
    EXPECT_NEAR(three.back(), 3000, 2) << "the stolen copy is gone by the end of the frame";
    // The youngest two are the ones sounding: stopping the first changes nothing.
    coins[0]->stop();
    EXPECT_NEAR(frame().back(), 3000, 2);
    coins[2]->stop();
    EXPECT_NEAR(frame().back(), 1500, 2);
}

TEST_F(MixerFixture, ReplayingOneSourceRestartsItsCopyAndAGoneSourceIsSilenced) {
    auto* fx = source("Fx", "other");
    e.step(1.f / 60);
    fx->play();
    frame();
    fx->play();
    frame();
    EXPECT_EQ(mixer->copies("other"), 1) << "a source plays one copy at a time";
    fx->gameObject()->destroy();
    EXPECT_EQ(frame().back(), 0);
    EXPECT_EQ(mixer->voices(), 0);
}

TEST_F(MixerFixture, NoSumOfSoundsReachesTheCeiling) {
    // Four full-level sounds at once: over three times full scale before the master.
    for (int i = 0; i < 4; ++i) source("Loud" + std::to_string(i), "loud")->play();
    source("M", "music_a")->play();
    const int ceiling = static_cast<int>(settings.ceiling * 32767.0f);
    int worst = 0;
    for (int f = 0; f < 20; ++f) worst = std::max(worst, peak(frame()));
    EXPECT_LT(worst, ceiling);
    EXPECT_LT(worst, static_cast<int>(32768 * std::pow(10.0, -1.0 / 20)));  // under -1 dBFS
    EXPECT_GT(worst, static_cast<int>(0.6f * 32767)) << "loud stays loud: limited, not muted";
}

// A tone far over the threshold: the limiter brings each crest down to the
// threshold on the crest itself, so the wave keeps its rounded top. A gain
// that only falls on the sample that overshoots holds every rising edge flat
// at the threshold instead: runs of equal samples, heard as buzz.
TEST_F(MixerFixture, TheLimiterKeepsCrestsRoundWithoutFlatTops) {
    mixer = std::make_unique<eng::SoftMixer>(settings, [](const std::string&, bool) {
        auto c = std::make_shared<eng::MixClip>();
        for (int i = 0; i < kRate / 3; ++i) {
            const double w = std::sin(2 * 3.14159265358979 * 220.0 * i / kRate);
            const auto v = static_cast<std::int16_t>(std::lround(30000 * w));  // -0.8 dBFS
            c->push_back(v);
            c->push_back(v);
        }
        return c;
    });
    source("Tone", "tone")->play();
    std::vector<std::int16_t> all;
    for (int f = 0; f < 12; ++f) {
        auto out = frame();
        all.insert(all.end(), out.begin(), out.end());
    }
    const int th = static_cast<int>(std::lround(settings.limiterThreshold * 32767.0f));
    int top = 0, run = 0, longest = 0;
    for (std::size_t i = 0; i < all.size(); i += 2) {
        const int a = std::abs(static_cast<int>(all[i]));
        top = std::max(top, a);
        run = a >= th - 2 ? run + 1 : 0;  // at the threshold, give or take rounding
        longest = std::max(longest, run);
    }
    EXPECT_LE(top, th + 1) << "held at the threshold";
    EXPECT_GT(top, th - 40) << "loud stays loud";
    EXPECT_LE(longest, 2) << "samples in a row at the threshold: a flat top";
}

TEST_F(MixerFixture, TheSameScriptGivesTheSameSamples) {
    auto run = [this] {
        std::vector<std::int16_t> all;
        auto* m = source("M", "music_a");
        auto* c = source("C", "chime");
        e.step(1.f / 60);
        m->play();
        for (int f = 0; f < 30; ++f) {
            if (f % 8 == 0) c->play();
            m->volume = 0.02f * static_cast<float>(f);
            auto out = frame(f % 2 ? 735 : 736);
            all.insert(all.end(), out.begin(), out.end());
        }
        m->gameObject()->destroy();
        c->gameObject()->destroy();
        frame();
        return all;
    };
    auto first = run();
    SetUp();
    EXPECT_EQ(first, run());
}

}  // namespace
