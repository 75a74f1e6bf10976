#include "game/goals/goals.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "game/game_state.h"
#include "game/replay/small_file.h"
#include "game/save/save_load.h"

namespace cumulo {

namespace {

std::int32_t coinsAfter(std::int32_t before, std::int32_t amount) {
    std::int32_t c = before;
    SumarSaturado(c, amount);
    return c;
}

}  // namespace

bool Goals::live() const { return !game().replay.playing() && !game().saveLoad.congelado; }

void Goals::load() {
    if (record_) return;
    record_.emplace();
    if (game().saveLoad.dataDir().empty()) return;
    const std::string path = game().saveLoad.pathOf(kFile);
    bool missing = false;
    auto text = readSmallFile(path, missing);
    if (missing) return;
    std::string why = "not a plain file of at most 4096 bytes";
    if (!text || !MissionsRecord::parse(*text, *record_, why)) {
        game().saveLoad.refused(path);
        eng::debugLog(std::string("save: ") + (kFile + 1) + " not loaded: " + why +
                      "; fresh missions, and the file is kept aside before the next save");
        return;
    }
    if (record_->pay) {
        // Stopped during a payment: the coins saved say how far it got.
        const Payment p = *record_->pay;
        std::int32_t& coin = game().saveLoad.datos->coin;
        if (coin == p.coinsBefore && coinsAfter(p.coinsBefore, p.amount) != p.coinsBefore) {
            eng::debugLog("goals: a reward of " + std::to_string(p.amount) + " left unpaid by a stop; paid now");
            pay();
        } else {
            record_->pay.reset();
            write();
        }
    }
}

const MissionsRecord& Goals::missions() {
    load();
    return *record_;
}

void Goals::runStarted() {
    if (!live()) {
        inRun_ = false;
        return;
    }
    inRun_ = true;
    tally_ = RunTally{};
    lastSteer_ = 0;
}

void Goals::coinTaken() {
    if (inRun_ && live()) ++tally_.coins;
}

void Goals::powerFired() {
    if (inRun_ && live()) ++tally_.powers;
}

void Goals::revived() {
    if (inRun_ && live()) ++tally_.revives;
}

void Goals::alienPassed() {
    if (inRun_ && live()) ++tally_.aliens;
}

void Goals::steered() {
    if (!inRun_ || !live()) return;
    const std::int32_t at = game().partidaActual.recorridoActual;
    tally_.stillBest = std::max(tally_.stillBest, at - lastSteer_);
    lastSteer_ = at;
}

void Goals::runEnded() {
    lastFinished_ = {};
    lastReward_ = 0;
    celebrate_ = false;
    if (!inRun_ || !live()) return;
    inRun_ = false;
    load();
    const PartidaActual& run = game().partidaActual;
    tally_.distance = run.recorridoActual;
    tally_.stillBest = std::max(tally_.stillBest, run.recorridoActual - lastSteer_);
    tally_.daily = game().replay.runSeed.daily();
    lastFinished_ = applyRun(*record_, tally_);
    std::int32_t reward = 0;
    for (const auto& m : lastFinished_)
        if (m) reward = coinsAfter(reward, m->reward());
    lastReward_ = reward;
    if (reward > 0 && !record_->pay) {
        record_->pay = Payment{reward, game().saveLoad.datos->coin};
        // Nothing is paid unless the promise to pay is on disk first.
        if (!write()) {
            record_->pay.reset();
            lastReward_ = 0;
            return;
        }
        celebrate_ = true;
        if (afterPayStep) afterPayStep(1);
        pay();
        return;
    }
    write();
}

void Goals::pay() {
    const Payment p = *record_->pay;
    SumarSaturado(game().saveLoad.datos->coin, p.amount);
    game().saveLoad.SaveDataG();
    if (afterPayStep) afterPayStep(2);
    record_->pay.reset();
    // Should this write fail, the pay line stays on disk with coins that are
    // no longer `coinsBefore`: the next start reads it as paid.
    write();
    if (afterPayStep) afterPayStep(3);
}

bool Goals::openKinds(const std::array<MissionKind, kOpenMissions>& kinds, std::string& why) {
    if (kinds[0] == kinds[1] || kinds[0] == kinds[2] || kinds[1] == kinds[2]) {
        why = "three different kinds";
        return false;
    }
    load();
    for (std::size_t s = 0; s < kinds.size(); ++s)
        record_->open[s] = Mission{kinds[s], record_->levels[static_cast<std::size_t>(kinds[s])], 0};
    write();
    return true;
}

bool Goals::write() { return writeSmallFile(kFile, MissionsRecord::format(*record_)); }

}  // namespace cumulo
