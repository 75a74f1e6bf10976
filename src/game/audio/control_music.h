#pragma once
// The music controller: one of three looping tracks plays, chosen by the run
// state, and tracks change with fades in scaled game time.
#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

class ControlMusic : public eng::Cloneable<ControlMusic, eng::Behaviour> {
public:
    eng::CompRef<eng::AudioSource> audioJugando;  // run track
    eng::CompRef<eng::AudioSource> audioMenu;     // menu track
    eng::CompRef<eng::AudioSource> audioJefe;     // boss track

    void onFrame() override;

    // Picks the track for the current state; does nothing unless a check is due.
    void VerificalAudio();
    // Makes the next frame run the check (through timed invocations only).
    void ActivarValidacion();

    // Rise from silence to half volume at 1/FadeTime per second, then hold 0.5.
    static eng::Routine FadeIn(eng::CompRef<eng::AudioSource> track, float FadeTime);
    // Fall to silence in FadeTime seconds from whatever volume, stop, and leave
    // the volume as it was found.
    static eng::Routine FadeOut(eng::CompRef<eng::AudioSource> track, float FadeTime);

    static constexpr float kFadeInTime = 5;
    static constexpr float kFadeOutTime = 1;
    static constexpr float kTopVolume = 0.5f;
    static constexpr float kCheckDelay = 3;

private:
    bool verificar = true;
    // Game time at which the last re-check was scheduled. Invocations made at
    // the same instant fall due together, so only one of them is kept: while
    // paused no game time passes and the queue would otherwise grow per frame.
    double lastScheduled_ = -1;
};

}  // namespace cumulo
