/*
 * Records runs and plays them back through static state that all of Replays' methods share. The
 * platform wrapper hands each polled input to Entrada, which counts the frame, then either stores
 * the input if it changed or replaces it with the stored one. RunComenzada opens both modes at the
 * play tap, and Terminar closes both: a recording goes to its files, a playback gives back the
 * records it borrowed. Reproducir must therefore put its state in place before it taps play.
 */
#include "game/replay/replays.h"

#include <filesystem>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/menus/pausa.h"
#include "game/replay/daily.h"
#include "game/replay/streams.h"
#include "game/run/partida_actual.h"
#include "game/run/play_inicio.h"
#include "game/save/save_load.h"

namespace cumulo {

namespace {

eng::GameObject* personaje() { return eng::scene().findAnyByName("PlayerJugador1"); }

void escribir(const std::string& path, const replay::Recording& r) {
    std::string why;
    if (!replay::writeFile(path, r, why)) eng::debugLog("replay: " + path + " not saved: " + why);
}

}  // namespace

// Serves both modes. With playing_ set, the tap came from Reproducir, which checks started right
// after it; otherwise a new recording is built here.
void Replays::RunComenzada() {
    frame_ = 0;
    runVista_ = false;
    deathSeen_ = replay::kNoDeath;
    if (playing_) {
        playing_->started = true;
        return;
    }
    replay::Recording r;
    r.gameVersion = version_;
    r.seed = RunSeed::semilla();
    r.step = step_;
    r.daily = RunSeed::diaria();
    r.night = PartidaActual::isNoche;
    // Copied now because Reproducir puts these values back before its own tap, so they must be
    // those the run began with.
    r.playerSelect = SaveLoad::datos->playerSelect;
    r.corazon = SaveLoad::datos->corazon;
    r.poder = SaveLoad::datos->poder;
    r.record = SaveLoad::datos->record;
    recording_ = std::move(r);
    // Frame 0 always gets a sample, so sample i belongs to frame i * kGhostEvery.
    Muestrear();
}

void Replays::Muestrear() {
    replay::Recording* r = recording_ ? &*recording_ : nullptr;
    if (!r || frame_ % replay::kGhostEvery != 0) return;
    replay::GhostSample s;
    if (eng::GameObject* p = personaje()) {
        eng::Vec3 at = p->position();
        s = {at.x, at.y};  // widened: the file keeps hundredths
    } else if (!r->ghost.empty()) {
        s = r->ghost.back();
    }
    r->ghost.push_back(s);
}

void Replays::Entrada(eng::InputState& in) {
    // Outside a recording or a started playback the frame is not counted and live input passes
    // through, except while a playback waits for its tap.
    if (!recording_ && !(playing_ && playing_->started)) {
        if (playing_ && !playing_->started) in = eng::InputState{};  // the play tap is still to come
        return;
    }
    // This frame's input is read at its start: what the last frame did is done.
    ++frame_;
    if (recording_ && frame_ >= replay::kMaxFrames) {
        recording_.reset();  // longer than a replay may be: this run is not kept
        return;
    }
    // Stays set once the world has been seen; Terminar drops a recording in which it never was.
    if (!runVista_ && eng::scene().findWithTag("GameJugando")) runVista_ = true;
    // The death is noticed one frame late: seen at the start of frame 300, it is stored as 299.
    if (!PartidaActual::conVida && deathSeen_ == replay::kNoDeath) deathSeen_ = frame_ - 1;

    bool ended = !PartidaActual::jugando;
    // A recording stores the number of the frame it ended on, so one with 900 frames stops its
    // playback when frame_ reaches 900.
    if (playing_ && frame_ >= playing_->rep.frames) ended = true;
    if (ended) {
        Result res;
        res.frames = frame_;
        res.deathFrame = deathSeen_;
        res.distance = PartidaActual::recorridoActual;
        res.coins = PartidaActual::coins;
        res.played = playing_.has_value();
        ultimo_ = res;
        if (recording_) {
            recording_->frames = frame_;
            recording_->deathFrame = deathSeen_;
            recording_->distance = res.distance;
            recording_->coins = res.coins;
        }
        // A recording always ends with its run; a file that stops short must
        // not hand the player a live run started from its values.
        bool wasPlaying = playing_.has_value();
        // Both branches clear playing_, which is why wasPlaying was read first. Dejar calls
        // Terminar itself, after removing the world.
        if (wasPlaying && PartidaActual::jugando)
            Dejar();
        else
            Terminar();
        if (wasPlaying) in = eng::InputState{};  // the frame a playback ends on feeds the game nothing
        return;
    }

    if (recording_) {
        replay::Recording& r = *recording_;
        const eng::InputState* prev = nullptr;
        // Focus events carry no input of their own, so the search skips them to reach the last
        // stored one.
        for (auto it = r.events.rbegin(); it != r.events.rend(); ++it)
            if (it->kind == replay::Event::Kind::Input) {
                prev = &it->input;
                break;
            }
        static const eng::InputState empty;
        // Only changes are stored: an input that appears at frame 40 and stays equal through 54
        // gives one event, and the next comes at 55.
        if (!replay::sameInput(in, prev ? *prev : empty) && r.events.size() < replay::kMaxEvents)
            r.events.push_back({frame_, replay::Event::Kind::Input, in});
        Muestrear();
        return;
    }

    // Playing: a live tap or the back key leaves; otherwise the recorded input.
    Playback& p = *playing_;
    // Tested on the live input, before the recorded one takes its place.
    if (in.mouseDown[0] || in.getKeyDown(eng::Key::Back) ||
        (!in.touches.empty() && in.touches.front().phase == eng::TouchPhase::Began)) {
        Dejar();
        in = eng::InputState{};
        return;
    }
    // Catches up with every event due by this frame. When none is due, p.current still holds the
    // last input, so events at 40 and 55 feed frames 41 to 54 with that of 40.
    while (p.next < p.rep.events.size() && p.rep.events[p.next].frame <= frame_) {
        const std::size_t i = p.next++;
        const replay::Event& e = p.rep.events[i];
        using K = replay::Event::Kind;
        if (e.kind == K::Input)
            p.current = e.input;
        else if (e.kind == K::FocusLostInPoll ||
                 // a driver with no hook before its steps: as near as it gets
                 (e.kind == K::FocusLost && !p.focosHechos.count(i)))
            windowFocusLost();
        else if (e.kind == K::FocusBackInPoll || (e.kind == K::FocusBack && !p.focosHechos.count(i)))
            windowFocusBack();
    }
    in = p.current;
}

// Looks ahead without moving p.next; the indexes kept in focosHechos tell Entrada which focus
// events to pass over.
void Replays::AntesDelPaso() {
    if (!playing_ || !playing_->started) return;
    Playback& p = *playing_;
    // A focus loss or return between frames comes before the next frame's step.
    for (std::size_t i = p.next; i < p.rep.events.size() && p.rep.events[i].frame <= frame_ + 1; ++i) {
        const replay::Event& e = p.rep.events[i];
        const bool lost = e.kind == replay::Event::Kind::FocusLost;
        const bool back = e.kind == replay::Event::Kind::FocusBack;
        // The insert comes last in the condition, so only focus events of exactly the coming frame
        // are marked, and a second call before the same step applies nothing twice.
        if (e.frame != frame_ + 1 || !(lost || back) || !p.focosHechos.insert(i).second) continue;
        if (lost)
            windowFocusLost();
        else
            windowFocusBack();
    }
}

void Replays::FocoPerdido() {
    if (!recording_) return;
    // The kind keeps whether the change came inside the poll or between frames, which decides
    // where playback applies it. Entrada counts after the poll, so with frame_ at 120 both belong
    // to 121.
    auto kind = enPoll_ ? replay::Event::Kind::FocusLostInPoll : replay::Event::Kind::FocusLost;
    // Either way it belongs to the frame whose input is (or is next) read.
    if (recording_->events.size() < replay::kMaxEvents) recording_->events.push_back({frame_ + 1, kind, {}});
}

void Replays::FocoRecuperado() {
    if (!recording_) return;
    auto kind = enPoll_ ? replay::Event::Kind::FocusBackInPoll : replay::Event::Kind::FocusBack;
    if (recording_->events.size() < replay::kMaxEvents) recording_->events.push_back({frame_ + 1, kind, {}});
}

// The refusals before the recording is dropped change nothing; a later one is undone through
// Dejar.
bool Replays::Reproducir(const replay::Recording& r, std::string& why) {
    if (playing_) {
        why = "a replay is already playing";
        return false;
    }
    if (PartidaActual::jugando) {
        why = "a run is in progress";
        return false;
    }
    PlayInicio* play = nullptr;
    for (eng::Behaviour* b : eng::scene().behaviours())
        if (auto* pi = dynamic_cast<PlayInicio*>(b); pi && !pi->isDead()) play = pi;
    if (!play) {
        why = "no play control in the scene";
        return false;
    }
    recording_.reset();
    enTarjeta_ = r;
    Playback p;
    p.rep = r;
    // These copies must be taken before the run's values overwrite the live records below;
    // Terminar puts them back.
    p.datos = *SaveLoad::datos;
    p.fechas = *SaveLoad::fechasActividad;
    p.evaluador = *SaveLoad::evaluador;
    // Set before the tap, since RunComenzada tells a playback from a new run by it.
    playing_ = std::move(p);
    SaveLoad::congelado = true;
    if (alMenu) alMenu();
    Datos& d = *SaveLoad::datos;
    d.playerSelect = r.playerSelect;
    d.corazon = r.corazon;
    d.poder = r.poder;
    d.record = r.record;
    d.hasJugado = true;
    PartidaActual::isNoche = r.night;
    RunSeed::Forzar(r.seed);
    RunSeed::MarcarDiaria(r.daily);
    eng::engine().time().timeScale = 1;
    play->onTapped();
    if (!playing_->started) {
        // The play control refused (it should not: no run is going on).
        Dejar();
        why = "the run did not start";
        return false;
    }
    return true;
}

// Does nothing to a recording. The world goes and the run is marked over before Terminar restores
// the records, so the menu opens on the player's own values.
void Replays::Dejar() {
    if (!playing_) return;
    if (eng::GameObject* world = eng::scene().findWithTag("GameJugando")) world->destroy();
    PartidaActual::jugando = false;
    Terminar();
    if (alMenu) alMenu();
    eng::engine().time().timeScale = 1;
}

void Replays::Terminar() {
    if (playing_) {
        // The recorded run's window may have been away at its end; this one is not.
        windowFocusBack();
        *SaveLoad::datos = playing_->datos;
        *SaveLoad::fechasActividad = playing_->fechas;
        *SaveLoad::evaluador = playing_->evaluador;
        // Lifted only after the records are back, so no save can write the played run's values.
        SaveLoad::congelado = false;
        playing_.reset();
        return;
    }
    if (!recording_) return;
    replay::Recording r = std::move(*recording_);
    recording_.reset();
    if (!runVista_) return;  // left during the lead-in: nothing was played
    // A copy, because r may be moved into mejor_ below.
    enTarjeta_ = r;
    escribir(SaveLoad::pathOf(kUltima), r);
    // Serves one run. A run left during the lead-in returns earlier, so the request waits for the
    // next one.
    if (!extra_.empty()) {
        escribir(extra_, r);
        extra_.clear();
    }
    // Asked before the best file is written, as the first call may load that file and would then
    // compare the run with itself. A tie keeps the older run: 500 against 500 writes nothing.
    const replay::Recording* best = mejor();
    if (!best || r.distance > best->distance) {
        escribir(SaveLoad::pathOf(kMejor), r);
        mejor_ = std::move(r);
        mejorCargado_ = true;
    }
    // Playbacks have returned above, so only recorded runs reach the daily history.
    if (ultimo_ && RunSeed::diaria()) DailyHistory::Registrar(ultimo_->distance);
}

const replay::Recording* Replays::mejor() {
    if (!mejorCargado_) CargarMejor();
    return mejor_ ? &*mejor_ : nullptr;
}

void Replays::CargarMejor() {
    // Set before trying, so a missing or unreadable file is not looked for again at each call of
    // mejor().
    mejorCargado_ = true;
    mejor_.reset();
    if (SaveLoad::dataDir().empty()) return;
    std::string path = SaveLoad::pathOf(kMejor);
    replay::Recording r;
    std::string why;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    if (replay::readFile(path, r, why))
        mejor_ = std::move(r);
    else
        eng::debugLog("replay: " + why);
}

// Writes nothing and leaves step_, version_ and alMenu as they were set.
void Replays::RestoreInitial() {
    if (playing_) SaveLoad::congelado = false;
    recording_.reset();
    playing_.reset();
    ultimo_.reset();
    mejor_.reset();
    enTarjeta_.reset();
    mejorCargado_ = false;
    extra_.clear();
    frame_ = 0;
    runVista_ = false;
    deathSeen_ = replay::kNoDeath;
}

void RecordingPlatform::pollInput(eng::InputState& in) {
    // Raised only around the real poll, so focus changes reported from inside it are recorded as
    // such.
    Replays::enPoll_ = true;
    real_.pollInput(in);
    Replays::enPoll_ = false;
    Replays::Entrada(in);
}

void RecordingPlatform::openUrl(const std::string& url) {
    // A replay re-taps the links of its run: the page was opened once already.
    if (Replays::reproduciendo()) return;
    real_.openUrl(url);
}

}  // namespace cumulo
