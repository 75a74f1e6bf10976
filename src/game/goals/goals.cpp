/*
 * Turns the events of a run into mission progress, lifetime totals and coins. runStarted() clears
 * the tally, the event methods add to it while the run counts, and runEnded() passes it to the
 * missions, then to the totals, then pays what is due. Both records are read on first use and stay
 * in memory from then on. A payment lives in the missions record from before the coins are saved
 * until after, and load() settles one that a stop left there.
 */
#include "game/goals/goals.h"

#include <algorithm>
#include <string>

#include "engine/datetime.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/replay/small_file.h"
#include "game/save/save_load.h"

namespace cumulo {

namespace {

// Works on a copy with the same call pay() uses, so load() can tell beforehand whether paying
// would change the coins at all.
std::int32_t coinsAfter(std::int32_t before, std::int32_t amount) {
    std::int32_t c = before;
    SumarSaturado(c, amount);
    return c;
}

}  // namespace

// Read afresh at each event, so a run stops counting as soon as either condition fails.
bool Goals::live() const { return !game().replay.playing() && !game().saveLoad.congelado; }

void Goals::load() {
    if (record_) return;
    // Filled before the early returns: without a folder, a file or a readable text the default
    // record stands, and later calls return at once.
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
        // With 40 owed and 100 coins before, saved coins of 100 mean the coin write never
        // happened, so it is paid now; 140 means it did, and only the line is dropped. The second
        // test covers an amount that would add nothing: there too only the line goes.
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

const Lifetime& Goals::lifetime() {
    loadLifetime();
    return *life_;
}

void Goals::loadLifetime() {
    if (life_) return;
    life_.emplace();
    if (game().saveLoad.dataDir().empty()) return;
    const std::string path = game().saveLoad.pathOf(kStatsFile);
    bool missing = false;
    auto text = readSmallFile(path, missing);
    if (missing) return;
    std::string why = "not a plain file of at most 4096 bytes";
    if (!text || !Lifetime::parse(*text, *life_, why)) {
        game().saveLoad.refused(path);
        eng::debugLog(std::string("save: ") + (kStatsFile + 1) + " not loaded: " + why +
                      "; counting afresh, and the file is kept aside before the next save");
    }
}

// Needs record_ loaded and applyRun() already done, since the finished missions are copied from
// it.
void Goals::addToLifetime() {
    loadLifetime();
    Lifetime& l = *life_;
    auto add = [&l](Metric m, std::int32_t v) { SumarSaturado(l[m], std::max(v, 0)); };
    l[Metric::Best] = std::max(l[Metric::Best], tally_.distance);
    add(Metric::Distance, tally_.distance);
    add(Metric::Coins, tally_.coins);
    add(Metric::Runs, 1);
    // A hero number other than 2 counts for the first hero.
    add(tally_.hero == 2 ? Metric::RunsHero2 : Metric::RunsHero1, 1);
    add(Metric::Rockets, tally_.powerKinds[0]);
    add(Metric::Bubbles, tally_.powerKinds[1]);
    add(Metric::MiniRockets, tally_.powerKinds[2]);
    add(Metric::Revives, tally_.revives);
    add(Metric::Aliens, tally_.aliens);
    l.addRecent(tally_.distance);
    // Copied, not added: `done` is already a running total, so this also restores the count after
    // the stats start afresh.
    l[Metric::Missions] = record_->done;
    // The history takes today's daily run only after this: count it here.
    DailyHistory& h = game().replay.dailyHistory;
    const int streak = h.streak() + (tally_.daily && h.todaysBest() == 0 ? 1 : 0);
    l[Metric::DailyStreak] = std::max(l[Metric::DailyStreak], streak);
    // Comes after the last total is set; a metric updated later would unlock its achievement one
    // run late.
    lastUnlocked_ = l.unlockReached();
    if (lastUnlocked_) celebrate_ = true;
    writeSmallFile(kStatsFile, Lifetime::format(l));
}

void Goals::runStarted() {
    if (!live()) {
        inRun_ = false;
        return;
    }
    inRun_ = true;
    // Cleared at the start and not at the end, so tally() still tells of the last run until the
    // next begins.
    tally_ = RunTally{};
    lastSteer_ = 0;
}

void Goals::coinTaken() {
    if (inRun_ && live()) ++tally_.coins;
}

void Goals::powerFired(int which) {
    if (!inRun_ || !live()) return;
    ++tally_.powers;
    if (which >= 1 && which <= 3) ++tally_.powerKinds[static_cast<std::size_t>(which - 1)];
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
    // Closes a stretch flown in one column. Steering at 120 and 300 and ending at 350 gives
    // stretches of 120, 180 and 50, so 180 stays; runEnded() closes the last one.
    tally_.stillBest = std::max(tally_.stillBest, at - lastSteer_);
    lastSteer_ = at;
}

void Goals::runEnded() {
    // Cleared before the test below, so a run that does not count leaves no earlier results to
    // show.
    lastFinished_ = {};
    lastReward_ = 0;
    lastDailyPrize_ = 0;
    lastUnlocked_ = 0;
    celebrate_ = false;
    if (!inRun_ || !live()) return;
    // A second call before the next runStarted() pays nothing.
    inRun_ = false;
    load();
    const PartidaActual& run = game().partidaActual;
    tally_.distance = run.recorridoActual;
    tally_.stillBest = std::max(tally_.stillBest, run.recorridoActual - lastSteer_);
    tally_.daily = game().replay.runSeed.daily();
    tally_.hero = game().saveLoad.datos->playerSelect;
    lastFinished_ = applyRun(*record_, tally_);
    addToLifetime();
    std::int32_t reward = 0;
    for (const auto& m : lastFinished_)
        if (m) reward = coinsAfter(reward, m->reward());
    // The day's first daily run: marked in the same write as the payment, so
    // a day's prize is paid once however the run ended. A run belongs to the
    // day it started on, as in the history, though it ends after midnight.
    lastDailyPrize_ = 0;
    DailyHistory& h = game().replay.dailyHistory;
    const std::int64_t runDay = h.runDayNumber();
    if (tally_.daily && record_->prizedDay != runDay) {
        lastDailyPrize_ = dailyPrize(h.streak() + (h.todaysBest() == 0 ? 1 : 0));
        record_->prizedDay = runDay;
        reward = coinsAfter(reward, lastDailyPrize_);
    }
    lastReward_ = reward;
    // Zero is left out because MissionsRecord::parse() refuses a pay line below 1.
    if (reward > 0 && !record_->pay) {
        record_->pay = Payment{reward, game().saveLoad.datos->coin};
        // Nothing is paid unless the promise to pay is on disk first.
        if (!write()) {
            record_->pay.reset();
            lastReward_ = 0;
            lastDailyPrize_ = 0;
            return;
        }
        celebrate_ = true;
        if (afterPayStep) afterPayStep(1);
        pay();
        return;
    }
    write();
}

// Expects the pay line to be on disk already. The coins are saved before the line is cleared; the
// other way round, a stop in between would lose the reward.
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
    // Two alike would be saved but refused at the next start, as the parser allows a kind only
    // once.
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

// Compares with today, while runEnded() marks the day the run started: a daily run that crosses
// midnight leaves the new day's prize open.
bool Goals::dailyPrizeOpen() { return missions().prizedDay != eng::DateTime::Now().localDay(); }

std::int32_t Goals::dailyPrizeToday() {
    DailyHistory& h = game().replay.dailyHistory;
    return dailyPrize(h.streak() + (h.todaysBest() == 0 ? 1 : 0));
}

bool Goals::write() { return writeSmallFile(kFile, MissionsRecord::format(*record_)); }

}  // namespace cumulo
