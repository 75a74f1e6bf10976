#pragma once
// Headless sound out: the game's own mix, frame by frame with the fixed-step
// clock, written to a 16-bit stereo WAV. The same mixer as the window's, with
// no device, so a script can measure what a player would hear.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/soft_mixer.h"

namespace eng {
class Engine;
}

namespace app {

class AudioOut {
public:
    // Starts writing PATH (through a temporary file beside it). On failure
    // returns false and sets `error` to one line.
    bool open(const std::string& path, int fps, std::string& error);
    // Mixes one frame's worth of samples after the engine's step.
    void frame(eng::Engine& e);
    // Finishes the header and puts the file in place; false (and `error`) if it could not.
    bool close(std::string& error);
    ~AudioOut();

    eng::SoftMixer* mixer() { return mixer_.get(); }

private:
    std::string path_, temp_;
    std::ofstream file_;
    std::unique_ptr<eng::SoftMixer> mixer_;
    int fps_ = 60;
    std::int64_t frames_ = 0;    // game frames mixed
    std::uint64_t written_ = 0;  // stereo sample frames in the file
    bool full_ = false;
};

}  // namespace app
