// The game's mix as a player hears it: console scripts played by the real
// binary with --audio-out, and the WAV it writes measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

struct Wav {
    std::vector<std::int16_t> samples;  // interleaved stereo
    int rate = 0, channels = 0, bits = 0;
};

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

Wav readWav(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Wav w;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0 ||
        b.compare(36, 4, "data") != 0)
        return w;
    w.channels = static_cast<int>(le(b, 22, 2));
    w.rate = static_cast<int>(le(b, 24, 4));
    w.bits = static_cast<int>(le(b, 34, 2));
    const std::uint32_t bytes = le(b, 40, 4);
    if (le(b, 4, 4) != 36 + bytes || 44 + static_cast<std::size_t>(bytes) != b.size()) return w;
    w.samples.resize(bytes / 2);
    for (std::size_t i = 0; i < w.samples.size(); ++i)
        w.samples[i] = static_cast<std::int16_t>(le(b, 44 + 2 * i, 2));
    return w;
}

double dbfs(double x) { return x > 0 ? 20 * std::log10(x) : -200; }

struct Level {
    double peak = 0;     // dBFS
    double rms = 0;      // dBFS over the whole span
    double loudest = 0;  // dBFS, the loudest 0.4 s
};

// Measures seconds [from, to) of the file.
Level measure(const Wav& w, double from, double to) {
    const auto a = std::min(w.samples.size(), static_cast<std::size_t>(from * kRate) * 2);
    const auto b = std::min(w.samples.size(), static_cast<std::size_t>(to * kRate) * 2);
    double pk = 0, acc = 0, best = 0;
    for (std::size_t i = a; i < b; ++i) {
        pk = std::max(pk, std::fabs(w.samples[i] / 32768.0));
        acc += (w.samples[i] / 32768.0) * (w.samples[i] / 32768.0);
    }
    const std::size_t win = static_cast<std::size_t>(0.4 * kRate) * 2;
    for (std::size_t i = a; i + win <= b; i += win / 4) {
        double s = 0;
        for (std::size_t k = i; k < i + win; ++k) s += (w.samples[k] / 32768.0) * (w.samples[k] / 32768.0);
        best = std::max(best, std::sqrt(s / static_cast<double>(win)));
    }
    return {dbfs(pk), dbfs(b > a ? std::sqrt(acc / static_cast<double>(b - a)) : 0), dbfs(best)};
}

struct Played {
    int exit = -1;
    std::string out;
    Wav wav;
};

// Plays a script through the real binary and reads back what it wrote.
Played play(const std::string& name, const std::string& script, const std::string& args = "") {
    // A private folder: the Release and sanitizer suites may run this at once.
    cumulo_test::TempDataDir tmp;
    const fs::path dir = tmp.fsPath() / name;
    fs::create_directories(dir);
    std::ofstream(dir / "s.cumulo") << script;
    const std::string cmd = std::string("'") + CUMULO_BINARY + "' --headless " + args + " --data-dir '" +
                            (dir / "data").string() + "' --audio-out '" + (dir / "mix.wav").string() +
                            "' --script '" + (dir / "s.cumulo").string() + "' > '" + (dir / "out.txt").string() +
                            "' 2>&1";
    Played p;
    const int rc = std::system(cmd.c_str());
    p.exit = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream o(dir / "out.txt");
    p.out.assign((std::istreambuf_iterator<char>(o)), std::istreambuf_iterator<char>());
    p.wav = readWav(dir / "mix.wav");
    return p;
}

// Menu shown, music off unless asked for.
std::string prelude(bool music) {
    return std::string("set datos.hasJugado true\nframes 1\n") + (music ? "" : "set config.ismusica false\n");
}

// A run with no bad items after the first combination (which the autopilot
// dodges), then a 40-coin column in the character's lane: a chime every 0.13 s
// for about five seconds, from 7.3 s on.
std::string coinColumn() {
    return "tap BotonJugar\n"
           "set run.timeItemBadMin 60\nset run.timeItemBadMax 60\n"
           "bot on\nwait 7\nbot off\nwait 0.3\n"
           "spawn-coins 40\nwait 5.5\n"
           "expect run.coins >= 30\n";
}

constexpr double kMinusOneDb = -1.0;

TEST(AudioOut, ACoinColumnIsHeardUnderTheExplosionAndNothingClips) {
    const Played column = play("column", prelude(false) + coinColumn(), "--seed 5");
    ASSERT_EQ(column.exit, 0) << column.out;
    ASSERT_EQ(column.wav.rate, kRate);
    ASSERT_EQ(column.wav.channels, 2);
    ASSERT_EQ(column.wav.bits, 16);
    // The music check runs again 3 s after the start: silence from then on.
    const Played boom = play("explosion", prelude(false) + "wait 4\nplay-sound sfx_explosion\nwait 1.5\n");
    ASSERT_EQ(boom.exit, 0) << boom.out;

    const Level c = measure(column.wav, 7.3, 12.8);
    const Level x = measure(boom.wav, 4.0, 5.0);
    std::printf("coin column: peak %.2f, RMS %.2f, loudest 0.4 s %.2f dBFS\n", c.peak, c.rms, c.loudest);
    std::printf("explosion:   peak %.2f, RMS %.2f, loudest 0.4 s %.2f dBFS\n", x.peak, x.rms, x.loudest);
    EXPECT_LT(c.peak, kMinusOneDb);
    EXPECT_LT(x.peak, kMinusOneDb);
    EXPECT_GT(c.rms, -30.0) << "the column is audible";
    EXPECT_LE(c.loudest, x.loudest) << "and not louder than an explosion";
}

TEST(AudioOut, MusicSitsInItsBandAndTheWholeMixStaysUnderTheCeiling) {
    // Each track alone once it has faded in; then all at once: the run music,
    // a coin column, an explosion on top of it and the character's steps.
    const Played music = play("music", prelude(true) +
                                           "wait 12\nset run.jugando true\nwait 12\n"
                                           "set run.isJefe true\nwait 12\n");
    ASSERT_EQ(music.exit, 0) << music.out;
    struct Span {
        const char* track;
        double from, to;
    };
    for (const Span& s : {Span{"menu", 3, 12}, Span{"run", 16, 24}, Span{"boss", 28, 36}}) {
        const Level m = measure(music.wav, s.from, s.to);
        std::printf("%s music: peak %.2f, RMS %.2f dBFS\n", s.track, m.peak, m.rms);
        EXPECT_GE(m.rms, -20.0) << s.track;
        EXPECT_LE(m.rms, -14.0) << s.track;
        EXPECT_LT(m.peak, kMinusOneDb) << s.track;
    }
    const Played all =
        play("all", prelude(true) + coinColumn() + "play-sound sfx_explosion\nbot on\nwait 3\n", "--seed 5");
    ASSERT_EQ(all.exit, 0) << all.out;
    const Level whole = measure(all.wav, 0, 1e9);
    std::printf("everything at once: peak %.2f, RMS %.2f dBFS\n", whole.peak, whole.rms);
    EXPECT_LT(whole.peak, kMinusOneDb);
}

TEST(AudioOut, FrameLockedAndTheSameEveryTime) {
    // 90 frames at 60 fps are 1.5 s exactly; at 30 fps the same wait is 45 frames.
    const std::string script = prelude(true) + "wait 1.5\n";
    const Played a = play("a", script);
    const Played b = play("b", script);
    const Played slow = play("slow", script, "--fps 30");
    ASSERT_EQ(a.exit, 0) << a.out;
    EXPECT_EQ(a.wav.samples.size(), static_cast<std::size_t>(1.5 * kRate + kRate / 60) * 2)
        << "the first frame and 90 more";
    EXPECT_EQ(a.wav.samples, b.wav.samples);
    EXPECT_EQ(slow.wav.samples.size(), static_cast<std::size_t>(1.5 * kRate + kRate / 30) * 2);
    EXPECT_GT(measure(a.wav, 0.5, 1.5).rms, -40.0) << "the menu music is fading in";
}

TEST(AudioOut, AFailedScriptStillLeavesAWholeFile) {
    const Played p = play("failed", prelude(true) + "wait 0.5\nexpect run.jugando == true\n");
    EXPECT_EQ(p.exit, 1);
    EXPECT_FALSE(p.wav.samples.empty()) << "the header is finished whatever the script did";
}

}  // namespace
