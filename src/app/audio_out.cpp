/*
 * Records the game's sound as a 16-bit stereo WAV, one game frame at a time. Opening writes a
 * header with a zero size to a ".part" file, and each frame then lets the mixer follow the scene
 * and appends its samples. Closing fills in the real size and renames the file to the requested
 * path, so a partial recording never appears there.
 */
#include "app/audio_out.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "content/audio/mix_table.h"
#include "content/audio/synth.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace app {

namespace {

constexpr int kRate = 44100;
// A WAV's sizes are 32-bit: stop a little short of 4 GiB (about 6.7 hours).
constexpr std::uint64_t kMaxFrames = (0xFFFFFFFFull - 64) / 4;

void put16(std::ostream& o, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    o.write(b, 2);
}
void put32(std::ostream& o, std::uint32_t v) {
    put16(o, static_cast<std::uint16_t>(v & 0xffff));
    put16(o, static_cast<std::uint16_t>(v >> 16));
}

// Always 44 bytes long, so close() can overwrite it without touching the samples. The 36 is the
// part of the header counted by the RIFF size, and a sample frame takes 4 bytes (two 16-bit
// channels).
void header(std::ostream& o, std::uint32_t dataBytes) {
    o.write("RIFF", 4);
    put32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 2);
    put32(o, kRate);
    put32(o, kRate * 4);
    put16(o, 4);
    put16(o, 16);
    o.write("data", 4);
    put32(o, dataBytes);
}

// Every clip rendered once, on first use, at the mixer's rate.
eng::MixClipPtr synthClip(const std::string& id) {
    // An unknown id gives an empty clip, not a null pointer.
    if (!cumulo::synth::hasClip(id)) return std::make_shared<eng::MixClip>();
    return std::make_shared<eng::MixClip>(cumulo::synth::render(id, kRate).samples);
}

}  // namespace

bool AudioOut::open(const std::string& path, int fps, std::string& error) {
    path_ = path;
    temp_ = path + ".part";
    fps_ = fps;
    file_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!file_) {
        error = "cumulo: cannot write audio file '" + path + "'";
        return false;
    }
    header(file_, 0);
    mixer_ = std::make_unique<eng::SoftMixer>(cumulo::content::mixSettings(kRate),
                                              [](const std::string& id, bool) { return synthClip(id); });
    return true;
}

void AudioOut::frame(eng::Engine& e) {
    if (!mixer_ || !file_) return;
    mixer_->follow(e.scene());
    // Whole sample frames per game frame, spread so that n game frames always
    // hold round(n * rate / fps) of them: the sound stays locked to the clock.
    ++frames_;
    // Rounding the running total keeps errors from adding up. At 144 fps a frame is worth 306.25
    // samples: the totals 306, 613, 919, 1225 give 306, 307, 306, 306.
    const auto upTo = static_cast<std::uint64_t>(std::llround(static_cast<double>(frames_) * kRate / fps_));
    std::uint64_t n = upTo > written_ ? upTo - written_ : 0;
    // The last block is cut to what still fits; later calls get n = 0 and write nothing. full_
    // keeps the log to one message.
    if (written_ + n > kMaxFrames) {
        if (!full_) eng::debugLog("audio out: the WAV is full; the rest of the session is not written");
        full_ = true;
        n = kMaxFrames - written_;
    }
    if (n == 0) return;
    std::vector<std::int16_t> buf(n * 2);
    mixer_->render(buf.data(), n);
    std::vector<char> bytes(buf.size() * 2);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const auto u = static_cast<std::uint16_t>(buf[i]);
        bytes[2 * i] = static_cast<char>(u & 0xff);  // WAV is little-endian whatever the machine
        bytes[2 * i + 1] = static_cast<char>(u >> 8);
    }
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    written_ += n;
}

bool AudioOut::close(std::string& error) {
    if (!file_.is_open()) return true;
    file_.seekp(0);
    // The frame cap keeps this product, and the 36 added to it, within 32 bits.
    header(file_, static_cast<std::uint32_t>(written_ * 4));
    file_.close();
    std::error_code ec;
    // Stream errors stick, so this also catches a write that failed in an earlier frame.
    if (!file_) {
        error = "cumulo: cannot write audio file '" + path_ + "'";
        std::filesystem::remove(temp_, ec);
        return false;
    }
    std::filesystem::rename(temp_, path_, ec);
    if (ec) {
        error = "cumulo: cannot write audio file '" + path_ + "' (" + ec.message() + ")";
        std::filesystem::remove(temp_, ec);
        return false;
    }
    return true;
}

// Still open here means close() was not called: the unfinished recording is dropped.
AudioOut::~AudioOut() {
    if (file_.is_open()) {
        file_.close();
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }
}

}  // namespace app
