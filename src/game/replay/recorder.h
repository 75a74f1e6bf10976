#pragma once
// Recording the run being played: from the play tap (frame 0), the engine's
// input of every later frame that differs from the one before, the focus
// changes and a ghost sample every few frames, until the run ends.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/input.h"
#include "game/replay/replay_file.h"
#include "game/replay/run_store.h"

namespace cumulo {

class ReplayRecorder {
public:
    // The session's settings, written into every recording.
    void setStep(double seconds) { step_ = seconds; }
    double step() const { return step_; }
    void setGameVersion(std::string v) { version_ = std::move(v); }
    const std::string& gameVersion() const { return version_; }
    // Also write the next finished run here (console `record FILE`).
    void alsoWriteTo(std::string path) { extra_ = std::move(path); }

    // Starts recording the run that starts now with this seed: its starting
    // values come from the run state and the saved records.
    void start(std::uint64_t seed, bool daily);
    bool active() const { return recording_.has_value(); }
    // Drops the recording (a run longer than a replay may be, a playback).
    void drop() {
        recording_.reset();
        store_ = {};
    }

    // This frame's input, when it differs from the last one kept.
    void addInput(std::uint32_t frame, const eng::InputState& in);
    // The character's place, on the frames a ghost sample falls on.
    void sample(std::uint32_t frame);
    // The window's focus changed before frame `frame`'s input was read, or
    // (`inPoll`) while it was being read.
    void focusLost(std::uint32_t frame, bool inPoll);
    void focusBack(std::uint32_t frame, bool inPoll);
    // Set by the recording platform while the real platform reads input.
    void setInPoll(bool in) { inPoll_ = in; }
    bool inPoll() const { return inPoll_; }

    // The run ended: its result goes into the recording, which is handed over
    // (none when its events could not be read back whole).
    std::optional<replay::Recording> finish(std::uint32_t frames, std::uint32_t deathFrame,
                                            std::int32_t distance, std::int32_t coins);
    // Writes `r` to the extra path asked for, once.
    void writeExtra(const replay::Recording& r);

private:
    void addEvent(std::uint32_t frame, replay::Event::Kind kind);

    double step_ = 1.0 / 60.0;
    std::string version_;
    std::string extra_;
    std::optional<replay::Recording> recording_;  // the header; events and ghost are in store_
    replay::RunStore store_;
    bool inPoll_ = false;
};

// Writes `r` to `path`, logging why when it cannot.
void writeReplay(const std::string& path, const replay::Recording& r);

}  // namespace cumulo
