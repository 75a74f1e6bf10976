/*
 * Plays a recording over the live game and then puts the player's own records back. begin copies
 * those records and freezes saving, applyStart overwrites the live ones with the run's starting
 * values, and stop restores the copies. In between, beforeStep applies focus changes due ahead of
 * a step, while feed walks the same event list to hand out input; next and focusDone are shared so
 * that no focus change is applied twice. begin must come first, since applyStart and feed use the
 * playback without checking for it.
 */
#include "game/replay/player.h"

#include "game/game_state.h"
#include "game/menus/pausa.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

void ReplayPlayer::begin(const replay::Recording& r) {
    // Not to be called during a playback: the copies would then hold the replayed values, and stop
    // would restore those.
    Playback p;
    p.rep = r;
    p.datos = *game().saveLoad.datos;
    p.fechas = *game().saveLoad.fechasActividad;
    p.evaluador = *game().saveLoad.evaluador;
    playback_ = std::move(p);
    game().saveLoad.congelado = true;
}

void ReplayPlayer::applyStart() const {
    const replay::Recording& r = playback_->rep;
    Datos& d = *game().saveLoad.datos;
    d.playerSelect = r.playerSelect;
    d.corazon = r.corazon;
    d.poder = r.poder;
    d.record = r.record;
    d.hasJugado = true;
    game().partidaActual.isNoche = r.night;
}

void ReplayPlayer::feed(std::uint32_t frame, eng::InputState& in) {
    Playback& p = *playback_;
    // With inputs recorded at frames 5 and 9, frames 5 to 8 get the one from 5; when several share
    // a frame, the last wins.
    while (p.next < p.rep.events.size() && p.rep.events[p.next].frame <= frame) {
        const std::size_t i = p.next++;
        const replay::Event& e = p.rep.events[i];
        using K = replay::Event::Kind;
        if (e.kind == K::Input)
            p.current = e.input;
        else if (e.kind == K::FocusLostInPoll ||
                 // a driver with no hook before its steps: as near as it gets
                 (e.kind == K::FocusLost && !p.focusDone.count(i)))
            windowFocusLost();
        else if (e.kind == K::FocusBackInPoll || (e.kind == K::FocusBack && !p.focusDone.count(i)))
            windowFocusBack();
    }
    in = p.current;
}

void ReplayPlayer::beforeStep(std::uint32_t frame) {
    if (!started()) return;
    Playback& p = *playback_;
    // Looks ahead without moving next, because feed still has to read the inputs lying between
    // these events.
    for (std::size_t i = p.next; i < p.rep.events.size() && p.rep.events[i].frame <= frame + 1; ++i) {
        const replay::Event& e = p.rep.events[i];
        const bool lost = e.kind == replay::Event::Kind::FocusLost;
        const bool back = e.kind == replay::Event::Kind::FocusBack;
        // The insert is tested last, so an event is marked just when it is about to be applied,
        // and a second step after the same frame does not repeat it.
        if (e.frame != frame + 1 || !(lost || back) || !p.focusDone.insert(i).second) continue;
        if (lost)
            windowFocusLost();
        else
            windowFocusBack();
    }
}

void ReplayPlayer::stop() {
    if (!playback_) return;
    // The recorded run's window may have been away at its end; this one is not.
    windowFocusBack();
    *game().saveLoad.datos = playback_->datos;
    *game().saveLoad.fechasActividad = playback_->fechas;
    *game().saveLoad.evaluador = playback_->evaluador;
    // Saving resumes after the records are back, so a save cannot store replayed values.
    game().saveLoad.congelado = false;
    playback_.reset();
}

}  // namespace cumulo
