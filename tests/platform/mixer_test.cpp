// The mixer following the scene's audio sources, on SDL's file-writing
// audio driver so that no sound hardware is needed.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/engine.h"
#include "platform/sdl/mixer.h"

namespace {

plat::ClipData tone(double seconds) {
    plat::ClipData d;
    d.sampleRate = 44100;
    d.channels = 2;
    d.samples.assign(static_cast<std::size_t>(seconds * 44100) * 2, 1000);
    return d;
}

TEST(MixerSync, MusicOnItsOwnChannelEffectsOnThePool) {
    std::string out = (std::filesystem::temp_directory_path() / "cumulo_mixer_test.raw").string();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    std::map<std::string, int> renders;
    {
        plat::Mixer m([&](const std::string& id) {
            renders[id]++;
            return tone(id.rfind("music_", 0) == 0 ? 5.0 : 2.0);
        });
        ASSERT_TRUE(m.open()) << "the disk driver stands in for a device";

        eng::Engine e;
        auto& sc = e.scene();
        auto* menu = sc.create("MusicMenu")->add<eng::AudioSource>();
        menu->clip = "music_menu";
        menu->loop = true;
        auto* boss = sc.create("MusicBoss")->add<eng::AudioSource>();
        boss->clip = "music_boss";
        boss->loop = true;
        auto* coin = sc.create("Coin")->add<eng::AudioSource>();
        coin->clip = "sfx_coin";
        e.clipLength = [](const std::string&) { return 2.0; };
        e.step(1.f / 60);

        menu->play();
        menu->volume = 0.5f;
        coin->play();
        m.sync(e);
        EXPECT_TRUE(Mix_Playing(0));
        EXPECT_EQ(Mix_Volume(0, -1), 64);
        EXPECT_FALSE(Mix_Playing(2)) << "the boss track has not been asked for";
        int fx = -1;
        for (int ch = plat::Mixer::kMusicChannels; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch)) fx = ch;
        ASSERT_GE(fx, plat::Mixer::kMusicChannels) << "effects never take a music channel";

        // A fade moves the volume; the track keeps playing, not restarted.
        menu->volume = 0.25f;
        boss->play();
        boss->volume = 0;
        m.sync(e);
        EXPECT_EQ(Mix_Volume(0, -1), 32);
        EXPECT_TRUE(Mix_Playing(2));
        EXPECT_EQ(Mix_Volume(2, -1), 0);

        // A second play() of the effect starts it again; stop() silences it.
        coin->play();
        m.sync(e);
        coin->stop();
        m.sync(e);
        for (int ch = plat::Mixer::kMusicChannels; ch < Mix_AllocateChannels(-1); ++ch)
            EXPECT_FALSE(Mix_Playing(ch)) << "channel " << ch;

        // Music stops with its source, and a destroyed source's sound goes too.
        menu->stop();
        coin->play();
        m.sync(e);
        EXPECT_FALSE(Mix_Playing(0));
        coin->gameObject()->destroy();
        e.step(1.f / 60);
        m.sync(e);
        for (int ch = plat::Mixer::kMusicChannels; ch < Mix_AllocateChannels(-1); ++ch)
            EXPECT_FALSE(Mix_Playing(ch)) << "channel " << ch;

        EXPECT_EQ(renders["music_menu"], 1) << "clips are rendered once and kept";
        EXPECT_EQ(renders["sfx_coin"], 1);
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(out);
}

}  // namespace
