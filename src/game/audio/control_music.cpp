/*
 * Chooses between the menu, run and boss tracks from the music switch and the run state, and
 * crossfades them with routines. Each frame runs the check if it is armed, disarms it, and, when
 * game time has moved, schedules a call that arms it again kCheckDelay later. The fades run on
 * across frames by themselves, changing only volume and play state.
 */
#include "game/audio/control_music.h"

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"

namespace cumulo {

void ControlMusic::onFrame() {
    VerificalAudio();
    verificar = false;
    double now = eng::time().time;
    if (now != lastScheduled_) {
        lastScheduled_ = now;
        invoke(&ControlMusic::ActivarValidacion, kCheckDelay, "ActivarValidacion");
    }
}

void ControlMusic::ActivarValidacion() { verificar = true; }

void ControlMusic::VerificalAudio() {
    if (!verificar) return;
    auto playing = [](const eng::CompRef<eng::AudioSource>& t) { return t && t->isPlaying(); };

    if (!game().configEstatic.ismusica) {
        // Straight to silence; a boss track already playing is left alone.
        if (auto* a = audioJugando.get()) a->stop();
        if (auto* a = audioMenu.get()) a->stop();
        return;
    }
    if (!game().partidaActual.jugando) {
        // A track already playing means the change was made, so repeated checks don't restart its
        // fade.
        if (playing(audioMenu)) return;
        startRoutine(FadeIn(audioMenu, kFadeInTime));
        startRoutine(FadeOut(audioJugando, kFadeOutTime));
        startRoutine(FadeOut(audioJefe, kFadeOutTime));
        return;
    }
    if (!playing(audioJugando) && !game().partidaActual.isJefe) {
        startRoutine(FadeIn(audioJugando, kFadeInTime));
        startRoutine(FadeOut(audioMenu, kFadeOutTime));
        startRoutine(FadeOut(audioJefe, kFadeOutTime));
        return;
    }
    if (game().partidaActual.isJefe && !playing(audioJefe)) {
        startRoutine(FadeIn(audioJefe, kFadeInTime));
        startRoutine(FadeOut(audioJugando, kFadeOutTime));
    }
}

// The track is looked up again after every wait: it may be destroyed mid-fade.
eng::Routine ControlMusic::FadeIn(eng::CompRef<eng::AudioSource> track, float FadeTime) {
    eng::AudioSource* a = track.get();
    if (!a) co_return;
    a->volume = 0;
    a->play();
    while (a->volume < kTopVolume) {
        // At the 5 s used here the volume gains 0.2 per second, so 0.5 is reached in about 2.5 s;
        // the line after the loop trims the overshoot.
        a->volume += 1 * eng::time().deltaTime / FadeTime;
        co_await eng::nextFrame();
        a = track.get();
        if (!a) co_return;
    }
    a->volume = kTopVolume;
}

eng::Routine ControlMusic::FadeOut(eng::CompRef<eng::AudioSource> track, float FadeTime) {
    eng::AudioSource* a = track.get();
    if (!a) co_return;
    const float startVolume = a->volume;
    while (a->volume > 0) {
        // The step scales with the starting volume, so loud and quiet tracks both take FadeTime:
        // from 0.5 over 1 s, a 0.25 s frame takes off 0.125.
        a->volume -= startVolume * eng::time().deltaTime / FadeTime;
        co_await eng::nextFrame();
        a = track.get();
        if (!a) co_return;
    }
    // Stops before the volume is restored, or the track would be heard again at its old level.
    a->stop();
    a->volume = startVolume;
}

}  // namespace cumulo
