/*
 * Builds the recording of the run in progress. start takes the header values from the run state
 * and the saved records, the per-frame calls append input, focus changes and ghost samples to the
 * run store, and finish joins both halves and hands them over. Before start, and after drop or
 * finish, the per-frame calls do nothing. Frame numbers come from the caller and must not go down,
 * because the file keeps the difference between one event and the next.
 */
#include "game/replay/recorder.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

void writeReplay(const std::string& path, const replay::Recording& r) {
    std::string why;
    if (!replay::writeFile(path, r, why)) eng::debugLog("replay: " + path + " not saved: " + why);
}

void ReplayRecorder::start(std::uint64_t seed, bool daily) {
    replay::Recording r;
    r.gameVersion = version_;
    r.seed = seed;
    r.step = step_;
    r.daily = daily;
    r.night = game().partidaActual.isNoche;
    r.playerSelect = game().saveLoad.datos->playerSelect;
    r.corazon = game().saveLoad.datos->corazon;
    r.poder = game().saveLoad.datos->poder;
    r.record = game().saveLoad.datos->record;
    recording_ = std::move(r);
    // Clears what an earlier run left, so its events and samples cannot end up under this header.
    store_ = {};
}

void ReplayRecorder::sample(std::uint32_t frame) {
    replay::Recording* r = recording_ ? &*recording_ : nullptr;
    // Samples fall on frames 0, 6, 12 and so on, so a sample's index times kGhostEvery is its
    // frame.
    if (!r || frame % replay::kGhostEvery != 0) return;
    replay::GhostSample s;
    if (eng::GameObject* p = eng::scene().findAnyByName("PlayerJugador1")) {
        eng::Vec3 at = p->position();
        s = {at.x, at.y};  // widened: the file keeps hundredths
    } else if (!store_.ghostEmpty()) {
        // Repeating the last place while the character is gone keeps the samples evenly spaced;
        // with none stored yet, 0, 0 goes in.
        s = store_.lastGhost();
    }
    store_.addGhost(s);
}

void ReplayRecorder::addInput(std::uint32_t frame, const eng::InputState& in) {
    if (!recording_) return;
    // Compared with the last input kept, so a held button costs one event. The cap matches the
    // count decode accepts.
    if (!replay::sameInput(in, store_.lastInput()) && store_.eventCount() < replay::kMaxEvents)
        store_.addEvent({frame, replay::Event::Kind::Input, in});
}

void ReplayRecorder::addEvent(std::uint32_t frame, replay::Event::Kind kind) {
    if (!recording_) return;
    if (store_.eventCount() < replay::kMaxEvents) store_.addEvent({frame, kind, {}});
}

void ReplayRecorder::focusLost(std::uint32_t frame, bool inPoll) {
    addEvent(frame, inPoll ? replay::Event::Kind::FocusLostInPoll : replay::Event::Kind::FocusLost);
}

void ReplayRecorder::focusBack(std::uint32_t frame, bool inPoll) {
    addEvent(frame, inPoll ? replay::Event::Kind::FocusBackInPoll : replay::Event::Kind::FocusBack);
}

std::optional<replay::Recording> ReplayRecorder::finish(std::uint32_t frames, std::uint32_t deathFrame,
                                                        std::int32_t distance, std::int32_t coins) {
    if (!recording_) return std::nullopt;
    recording_->frames = frames;
    recording_->deathFrame = deathFrame;
    recording_->distance = distance;
    recording_->coins = coins;
    // Must come before the move below, as it fills the recording's own vectors.
    bool whole = store_.take(recording_->events, recording_->ghost);
    std::optional<replay::Recording> r = std::move(recording_);
    // A moved-from optional still holds a value; without the reset active() would stay true.
    recording_.reset();
    if (!whole) {
        eng::debugLog("replay: the run's recording could not be read back whole; it is not kept");
        return std::nullopt;
    }
    return r;
}

void ReplayRecorder::writeExtra(const replay::Recording& r) {
    if (extra_.empty()) return;
    writeReplay(extra_, r);
    // Cleared even when the write failed, so one request gives one attempt.
    extra_.clear();
}

}  // namespace cumulo
