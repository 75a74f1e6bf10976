#include "game/replay/replay_state.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/menus/pause_request.h"
#include "game/run/partida_actual.h"
#include "game/run/play_inicio.h"
#include "game/save/file_io.h"
#include "game/save/save_load.h"

namespace cumulo {

namespace {

// last.replay and best.replay: through the holder's writer, so a file it
// could not read is kept aside rather than written over.
void writeOwnedReplay(const char* file, const replay::Recording& r) {
    if (game().saveLoad.dataDir().empty()) return;  // never at the file-system root
    const std::string path = game().saveLoad.pathOf(file);
    std::string why;
    if (!game().saveLoad.writeOwned(path, replay::encode(r), why))
        eng::debugLog("replay: " + path + " not saved: " + why);
}

}  // namespace

bool readOwnedReplay(const std::string& path, replay::Recording& out, std::string& why, bool& missing) {
    missing = !entryExists(path);
    if (missing) return false;
    // A link is refused, not followed: the game never makes one.
    if (isOddEntry(path))
        why = path + ": not a regular file";
    else if (replay::readFile(path, out, why))
        return true;
    game().saveLoad.refused(path);
    why += "; kept aside before the next save";
    return false;
}

ReplayState& ReplayState::current() { return game().replay; }

void ReplayState::runStarted() {
    game().goals.runStarted();
    frame_ = 0;
    runSeen_ = false;
    deathSeen_ = replay::kNoDeath;
    if (player.active()) {
        player.markStarted();
        return;
    }
    recorder.start(runSeed.seed(), runSeed.daily());
    recorder.sample(frame_);
    recordingSky_.reset();
    if (CambioTiempo* t = CambioTiempo::inScene()) recordingSky_ = t->snapshot();
}

void ReplayState::readInput(eng::InputState& in) {
    if (!recorder.active() && !player.started()) {
        if (player.active()) in = eng::InputState{};  // the play tap is still to come
        return;
    }
    // This frame's input is read at its start: what the last frame did is done.
    ++frame_;
    if (recorder.active() && frame_ >= replay::kMaxFrames) {
        recorder.drop();  // longer than a replay may be: this run is not kept
        return;
    }
    if (!runSeen_ && eng::scene().findWithTag("GameJugando")) runSeen_ = true;
    if (!game().partidaActual.conVida && deathSeen_ == replay::kNoDeath) deathSeen_ = frame_ - 1;

    bool ended = !game().partidaActual.jugando;
    if (player.active() && frame_ >= player.frames()) ended = true;
    if (ended) {
        Result res;
        res.frames = frame_;
        res.deathFrame = deathSeen_;
        res.distance = game().partidaActual.recorridoActual;
        res.coins = game().partidaActual.coins;
        res.played = player.active();
        last_ = res;
        // A recording always ends with its run; a file that stops short must
        // not hand the player a live run started from its values.
        bool wasPlaying = player.active();
        if (wasPlaying && game().partidaActual.jugando)
            leave();
        else
            finish();
        if (wasPlaying) in = eng::InputState{};  // the frame a playback ends on feeds the game nothing
        return;
    }

    if (recorder.active()) {
        recorder.addInput(frame_, in);
        recorder.sample(frame_);
        return;
    }

    // Playing: a live tap or the back key leaves; otherwise the recorded input.
    if (in.mouseDown[0] || in.pressed(eng::Action::Back) ||
        (!in.touches.empty() && in.touches.front().phase == eng::TouchPhase::Began)) {
        leave();
        in = eng::InputState{};
        return;
    }
    player.feed(frame_, in);
}

void ReplayState::beforeStep() { player.beforeStep(frame_); }

// Either way a focus change belongs to the frame whose input is (or is next) read.
void ReplayState::focusLost() { recorder.focusLost(frame_ + 1, recorder.inPoll()); }
void ReplayState::focusBack() { recorder.focusBack(frame_ + 1, recorder.inPoll()); }

bool ReplayState::play(const replay::Recording& r, std::string& why, bool fromCard) {
    if (player.active()) {
        why = "a replay is already playing";
        return false;
    }
    if (game().partidaActual.jugando) {
        why = "a run is in progress";
        return false;
    }
    PlayInicio* control = nullptr;
    for (eng::Behaviour* b : eng::scene().behaviours())
        if (auto* pi = dynamic_cast<PlayInicio*>(b); pi && !pi->isDead()) control = pi;
    if (!control) {
        why = "no play control in the scene";
        return false;
    }
    recorder.drop();
    onCard_ = r;
    if (!fromCard) onCardSky_.reset();
    player.begin(r);
    if (toMainMenu) toMainMenu();
    player.applyStart();
    menuSky_.reset();
    if (CambioTiempo* t = CambioTiempo::inScene()) {
        menuSky_ = t->snapshot();
        CambioTiempo::Snapshot sky = *menuSky_;
        if (onCardSky_) {
            sky = *onCardSky_;
        } else {
            // Only night or not is known: the first look of a night, else the day's.
            sky.look = r.night ? CambioTiempo::Look::Night : CambioTiempo::Look::Day;
            sky.nextNight = !r.night;
        }
        t->restore(sky);
    }
    runSeed.force(r.seed);
    runSeed.markDaily(r.daily);
    releasePause();
    control->onTapped();
    if (!player.started()) {
        // The play control refused (it should not: no run is going on).
        leave();
        why = "the run did not start";
        return false;
    }
    return true;
}

void ReplayState::leave() {
    if (!player.active()) return;
    if (eng::GameObject* world = eng::scene().findWithTag("GameJugando")) world->destroy();
    game().partidaActual.jugando = false;
    finish();
    if (toMainMenu) toMainMenu();
    releasePause();
}

void ReplayState::finish() {
    if (player.active()) {
        player.stop();
        if (CambioTiempo* t = CambioTiempo::inScene(); t && menuSky_) t->restore(*menuSky_);
        menuSky_.reset();
        return;
    }
    if (!recorder.active() || !last_) return;
    std::optional<replay::Recording> got =
        recorder.finish(last_->frames, last_->deathFrame, last_->distance, last_->coins);
    if (!got) return;
    replay::Recording r = std::move(*got);
    if (!runSeen_) return;  // left during the lead-in: nothing was played
    onCard_ = r;
    onCardSky_ = recordingSky_;
    writeOwnedReplay(kLastFile, r);
    recorder.writeExtra(r);
    const replay::Recording* b = best();
    if (!b || r.distance > b->distance) {
        // A best.replay that could not be read is kept aside by the writer:
        // this run replaces it in place, the old one is never lost.
        writeOwnedReplay(kBestFile, r);
        best_ = std::move(r);
        bestLoaded_ = true;
    }
    if (last_ && runSeed.daily()) dailyHistory.record(last_->distance);
}

const replay::Recording* ReplayState::best() {
    if (!bestLoaded_) loadBest();
    return best_ ? &*best_ : nullptr;
}

void ReplayState::loadBest() {
    bestLoaded_ = true;
    best_.reset();
    if (game().saveLoad.dataDir().empty()) return;
    std::string path = game().saveLoad.pathOf(kBestFile);
    replay::Recording r;
    std::string why;
    bool missing = false;
    if (readOwnedReplay(path, r, why, missing))
        best_ = std::move(r);
    else if (!missing)
        eng::debugLog("replay: " + why);
}

}  // namespace cumulo
