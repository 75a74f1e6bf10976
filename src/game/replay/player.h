#pragma once
// Playing a recording back: the run's starting values are put in place, the
// recorded input is fed to the engine frame by frame in place of the live
// input, and the recorded focus changes happen where they happened. While it
// plays no save reaches the disk, and when it stops every saved record is put
// back as it was: watching changes no record.
#include <cstdint>
#include <optional>
#include <set>

#include "engine/input.h"
#include "game/replay/replay_file.h"
#include "game/save/records.h"

namespace cumulo {

class ReplayPlayer {
public:
    // Takes `r` to play: keeps the saved records to put back later and
    // freezes saving. The run itself starts with the play tap (`markStarted`).
    void begin(const replay::Recording& r);
    // Puts the recorded run's starting values in the records and the run state.
    void applyStart() const;
    void markStarted() { playback_->started = true; }

    bool active() const { return playback_.has_value(); }
    bool started() const { return playback_ && playback_->started; }
    // The frames the recording lasts.
    std::uint32_t frames() const { return playback_->rep.frames; }

    // Replaces frame `frame`'s input with the recorded one, applying the
    // events up to it that no earlier hook applied.
    void feed(std::uint32_t frame, eng::InputState& in);
    // Before the step after frame `frame`: a focus loss or return recorded
    // between frames comes before the next frame's step.
    void beforeStep(std::uint32_t frame);

    // Ends the playback: the window is in focus, the records are as they were.
    void stop();

private:
    struct Playback {
        replay::Recording rep;
        std::size_t next = 0;
        eng::InputState current;
        Datos datos;
        FechasActividad fechas;
        Evaluador evaluador;
        bool started = false;
        std::set<std::size_t> focusDone;  // focus changes already applied before their step
    };
    std::optional<Playback> playback_;
};

}  // namespace cumulo
