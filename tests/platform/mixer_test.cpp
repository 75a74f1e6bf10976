// The device side of the mixer, on SDL's file-writing audio driver so that no
// sound hardware is needed: the callback plays what the scene asks for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/sdl/mixer.h"

namespace {

// Samples are interleaved, so the length is frames times channels: 5 seconds in stereo are 441000
// values. A constant level makes the mix easy to predict.
plat::ClipData tone(double seconds, int channels) {
    plat::ClipData d;
    d.sampleRate = 44100;
    d.channels = channels;
    d.samples.assign(static_cast<std::size_t>(seconds * 44100) * static_cast<std::size_t>(channels), 1000);
    return d;
}

TEST(MixerDevice, TheCallbackPlaysWhatTheSceneAsksFor) {
    std::string out = (std::filesystem::temp_directory_path() / "cumulo_mixer_test.raw").string();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    // Declared outside the block because the mixer's callback writes to it; it has to outlive the
    // mixer.
    std::map<std::string, int> renders;
    {
        // The block ends the mixer's life before the file is read, so the output is complete by
        // then.
        eng::MixSettings settings;
        settings.music = {"music_menu"};
        plat::Mixer m(
            [&](const std::string& id) {
                renders[id]++;
                return id == "music_menu" ? tone(5.0, 2)
                                          : tone(2.0, 1);  // a mono effect is spread to both sides
            },
            settings);
        ASSERT_TRUE(m.open()) << "the disk driver stands in for a device";

        eng::Engine e;
        auto& sc = e.scene();
        auto* menu = sc.create("MusicMenu")->add<eng::AudioSource>();
        menu->clip = "music_menu";
        menu->loop = true;
        auto* coin = sc.create("Coin")->add<eng::AudioSource>();
        coin->clip = "sfx_coin";
        e.clipLength = [](const std::string&) { return 2.0; };
        e.step(1.f / 60);
        menu->play();
        coin->play();
        m.sync(e);
        EXPECT_EQ(m.core().copies("music_menu"), 1);
        EXPECT_EQ(m.core().copies("sfx_coin"), 1);
        // Both sounds must overlap in the output for their sum to be found below, so the coin is
        // destroyed only after this wait.
        SDL_Delay(150);  // the device pulls a few buffers
        // The copy is checked only after a step and a sync: the engine handles the destroyed
        // object, then the mixer compares its voices with the scene.
        coin->gameObject()->destroy();
        e.step(1.f / 60);
        m.sync(e);
        EXPECT_EQ(m.core().copies("sfx_coin"), 0) << "a destroyed source's sound goes with it";
        EXPECT_EQ(renders["music_menu"], 1) << "clips are rendered once and kept";
        EXPECT_EQ(renders["sfx_coin"], 1);
    }
    std::ifstream f(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int loudest = 0;
    // Joins two bytes into one 16-bit sample, low byte first. The bound i + 1 skips an odd last
    // byte.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    }
    // Two constant tones of 1000 add up to 2000; the small tolerance leaves room for rounding in
    // the mix.
    EXPECT_NEAR(loudest, 2000, 4) << "music and effect summed on the device";
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(out);
}

}  // namespace
