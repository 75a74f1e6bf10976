/*
 * Renders the game's music and sound effects from code and checks the samples that come out:
 * length, level, loop seams, repeatability and behaviour under threads. Samples are 16-bit stereo
 * with the two channels interleaved, so a frame is two entries and sizes are halved to get time.
 * Most checks run once per clip id and share renderings through a cache, while the tests on
 * repeatability, threads and other rates call the renderer directly. The mix tests then compare
 * clips with one another.
 */
#include "content/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using cumulo::synth::Clip;
namespace synth = cumulo::synth;

// True only when the id starts with the prefix, since rfind is limited to position 0. The tests
// use this to tell looping tracks from one-shot effects.
bool isMusic(const std::string& id) { return id.rfind("music_", 0) == 0; }

// Root mean square level, where 1.0 is full scale. from and to index single samples, not frames,
// so both channels count, and to is excluded. An empty range gives 0 instead of dividing by zero.
double rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double acc = 0;
    for (size_t i = from; i < to; ++i) acc += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(acc / static_cast<double>(to - from)) / 32768.0 : 0.0;
}

// Rendering takes a while; every check on the same id shares one rendering.
const Clip& rendered(const std::string& id) {
    // Map entries stay where they are when others are added, so a test can hold several returned
    // references at once. The map has no lock, so only the main thread may call this; the worker
    // threads below use synth::render instead.
    static std::map<std::string, Clip> cache;
    auto it = cache.find(id);
    if (it == cache.end()) it = cache.emplace(id, synth::render(id)).first;
    return it->second;
}

TEST(SynthCatalogue, KnowsExactlyTheGamesClips) {
    const std::vector<std::string> expected = {
        "music_menu", "music_run", "music_boss", "sfx_step",  "sfx_coin",   "sfx_explosion", "sfx_powerup",
        "sfx_button", "sfx_back",  "sfx_tick",   "sfx_death", "sfx_revive", "sfx_missile",   "sfx_bird"};
    auto ids = synth::clipIds();
    // Both lists are sorted because the order of the catalogue does not matter. A missing, extra
    // or repeated id still makes them differ.
    auto sortedIds = ids;
    auto sortedExpected = expected;
    std::sort(sortedIds.begin(), sortedIds.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedIds, sortedExpected);
    for (const auto& id : ids) EXPECT_TRUE(synth::hasClip(id)) << id;
}

TEST(SynthCatalogue, RejectsUnknownIdsAndRates) {
    // Near misses of real ids: a bare prefix, a trailing space, upper case, an added digit. An id
    // has to match in full, and all three functions have to agree on that.
    for (const std::string bad : {"", "music", "sfx_coin ", "SFX_COIN", "music_menu2"}) {
        EXPECT_FALSE(synth::hasClip(bad)) << '"' << bad << '"';
        EXPECT_THROW(synth::clipDuration(bad), std::invalid_argument) << '"' << bad << '"';
        EXPECT_THROW(synth::render(bad), std::invalid_argument) << '"' << bad << '"';
    }
    // Besides zero and a negative rate, these are the values one below 8000 and one above 192000.
    for (int rate : {0, -44100, 7999, 192001})
        EXPECT_THROW(synth::render("sfx_tick", rate), std::invalid_argument) << rate;
}

class EveryClip : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryClip, HasTheAdvertisedShapeAndLength) {
    const std::string& id = GetParam();
    const Clip& c = rendered(id);
    EXPECT_EQ(c.sampleRate, 44100);
    EXPECT_EQ(c.channels, 2);
    EXPECT_EQ(c.loop, isMusic(id));
    // An odd count would mean half a frame and would shift the channels against each other. The
    // length is then allowed to be off by at most one frame, 1/44100 of a second.
    ASSERT_EQ(c.samples.size() % 2, 0u);
    const double seconds = static_cast<double>(c.samples.size() / 2) / c.sampleRate;
    EXPECT_NEAR(seconds, synth::clipDuration(id), 1.0 / c.sampleRate);
    if (isMusic(id)) {
        EXPECT_GE(seconds, 16.0);
        EXPECT_LE(seconds, 32.0);
    } else {
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 1.5);
    }
}

TEST_P(EveryClip, RendersTheSameBytesEveryTime) {
    const std::string& id = GetParam();
    // Rendered anew on purpose: taking both from the cache would compare a clip with itself.
    const Clip again = synth::render(id);
    EXPECT_TRUE(again.samples == rendered(id).samples) << id << " differs between two renders";
}

TEST_P(EveryClip, IsAudibleWithHeadroomAndNoDcOffset) {
    const std::string& id = GetParam();
    const auto& s = rendered(id).samples;
    ASSERT_FALSE(s.empty());
    int peak = 0;
    double sum[2] = {0, 0};
    for (size_t i = 0; i < s.size(); ++i) {
        // Widened to int first, so that -32768 gives 32768, which does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        // Each channel has its own sum, because opposite offsets on the two sides would cancel out
        // in a shared one.
        sum[i % 2] += s[i];
    }
    EXPECT_LT(peak, 32767 * 0.9) << id << " comes too close to full scale";
    EXPECT_GT(rms(s, 0, s.size()), 0.05) << id << " is nearly silent";  // -26 dBFS
    const double frames = static_cast<double>(s.size() / 2);
    // The limit of 0.003 is an average of about 98 sample units away from zero.
    for (double ch : sum) EXPECT_LT(std::fabs(ch / frames) / 32768.0, 0.003) << id << " carries a DC offset";
}

TEST_P(EveryClip, JoinsOrEndsWithoutAClick) {
    const std::string& id = GetParam();
    const auto& s = rendered(id).samples;
    const size_t n = s.size() / 2;
    ASSERT_GT(n, 1000u);
    if (isMusic(id)) {
        // The end must flow straight into the start: the jump across the seam is no
        // bigger than ordinary neighbouring samples, and neither edge is faded out
        // (a silent gap would dodge the click but break the loop).
        std::vector<int> steps;
        // Only the first channel is measured, and its steps serve as the yardstick for both. The
        // subtraction is done in int, so a full swing cannot overflow.
        for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(s[2 * i] - s[2 * i - 2]));
        // Puts just the value at the 99 percent mark in its sorted place, which is cheaper than
        // sorting more than half a million steps.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int p99 = steps[steps.size() * 99 / 100];
        for (int ch = 0; ch < 2; ++ch) {
            // The jump a listener would hear when the loop wraps, from the last frame back to the
            // first on the same channel. The second limit, 1638, holds even for a track whose
            // ordinary steps are large.
            const int seam = std::abs(s[ch] - s[2 * (n - 1) + ch]);
            EXPECT_LE(seam, p99) << id << " channel " << ch;
            EXPECT_LT(seam, 32768 / 20) << id << " channel " << ch;
        }
        // 0.05 seconds is 2205 frames, or 4410 samples.
        const size_t edge = 2 * static_cast<size_t>(0.05 * 44100);
        EXPECT_GT(rms(s, 0, edge), 0.005) << id << " starts with a gap";
        EXPECT_GT(rms(s, s.size() - edge, s.size()), 0.005) << id << " ends with a gap";
    } else {
        // One-shots start and stop at rest.
        for (size_t i : {size_t{0}, size_t{1}, s.size() - 2, s.size() - 1})
            EXPECT_LT(std::abs(static_cast<int>(s[i])), 64) << id << " sample " << i;
    }
}

// The list is read from the catalogue, so a new clip gets all of these checks by itself. The id
// becomes part of the test name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Synth, EveryClip, ::testing::ValuesIn(synth::clipIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(SynthMix, MusicSitsUnderEveryEffect) {
    // Levels lie between 0 and 1, so these starting values give way to the first real clip of each
    // kind.
    double loudestMusic = 0, quietestEffect = 1;
    std::string music, effect;
    for (const auto& id : synth::clipIds()) {
        const auto& s = rendered(id).samples;
        const double r = rms(s, 0, s.size());
        if (isMusic(id) && r > loudestMusic) {
            loudestMusic = r;
            music = id;
        }
        if (!isMusic(id) && r < quietestEffect) {
            quietestEffect = r;
            effect = id;
        }
    }
    EXPECT_LT(loudestMusic, quietestEffect) << music << " is louder than " << effect;
    // And not by accident: music around -16 dBFS, effects around -12 dBFS.
    EXPECT_NEAR(20 * std::log10(loudestMusic), -16.0, 1.5);
    // The two ranges overlap slightly, since music may reach -14.5 and an effect may be as low as
    // just above -15. The direct comparison above is therefore still needed.
    EXPECT_GT(20 * std::log10(quietestEffect), -15.0);
}

TEST(SynthMix, TracksAreDistinct) {
    const auto& menu = rendered("music_menu").samples;
    const auto& run = rendered("music_run").samples;
    const auto& boss = rendered("music_boss").samples;
    EXPECT_NE(menu.size(), run.size());
    EXPECT_NE(run.size(), boss.size());
    // Same opening frames would mean one track got wired to another's score.
    const size_t k = 44100;
    EXPECT_FALSE(std::equal(run.begin(), run.begin() + k, boss.begin()));
    EXPECT_FALSE(std::equal(menu.begin(), menu.begin() + k, run.begin()));
}

// The game may render in a background thread while the main thread renders too.
TEST(SynthThreads, ConcurrentRendersMatchSerialOnes) {
    const std::vector<std::string> ids = {"music_run", "sfx_revive", "music_menu", "sfx_coin"};
    // Sized before the threads start, so each one writes to its own element and nothing is moved.
    // The index is captured by value because the loop changes it, and every thread is joined
    // before the results are read.
    std::vector<Clip> out(ids.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < ids.size(); ++i) threads.emplace_back([&, i] { out[i] = synth::render(ids[i]); });
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_TRUE(out[i].samples == rendered(ids[i]).samples) << ids[i];
}

TEST(SynthRate, OtherRatesScaleTheLength) {
    for (int rate : {22050, 48000}) {
        for (const std::string id : {"music_boss", "sfx_coin"}) {
            // The cache holds clips at the default rate only, so these are rendered directly.
            // Length in seconds and level must stay the same, while the number of samples follows
            // the rate.
            const Clip c = synth::render(id, rate);
            EXPECT_EQ(c.sampleRate, rate);
            const double seconds = static_cast<double>(c.samples.size() / 2) / rate;
            EXPECT_NEAR(seconds, synth::clipDuration(id), 1.0 / rate) << id << " at " << rate;
            int peak = 0;
            for (int16_t v : c.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
            EXPECT_LT(peak, 32767 * 0.9) << id << " at " << rate;
            EXPECT_GT(rms(c.samples, 0, c.samples.size()), 0.05) << id << " at " << rate;
        }
    }
}

}  // namespace
