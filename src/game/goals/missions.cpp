#include "game/goals/missions.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>
#include <vector>

namespace cumulo {

namespace {

// Targets a new player reaches in a few runs at level 0; rewards worth a
// handful of runs' coins, so missions matter beside the run's own pickups.
constexpr std::array<MissionKindInfo, kMissionKinds> kKinds{{
    {"coinsInRun", true, 15, 10, 40, 20},
    {"distanceInRun", true, 200, 150, 40, 20},
    {"firePowers", false, 1, 1, 50, 20},
    {"passAliens", false, 1, 1, 60, 25},
    {"revive", false, 1, 1, 50, 20},
    {"playDaily", false, 1, 1, 75, 25},
    {"stillDistance", true, 40, 30, 45, 20},
    {"runsPlayed", false, 3, 2, 40, 15},
    {"coinsTotal", false, 60, 60, 50, 20},
}};

// The order new missions come in: a kind that needs a habit the player may
// not have yet (a revival, the daily run, an alien outlasted) always between
// two that any run advances, so the three open ones are never all of them.
constexpr std::array<MissionKind, kMissionKinds> kRotation{
    MissionKind::CoinsInRun, MissionKind::PassAliens, MissionKind::DistanceInRun,
    MissionKind::Revive,     MissionKind::FirePowers, MissionKind::RunsPlayed,
    MissionKind::PlayDaily,  MissionKind::CoinsTotal, MissionKind::StillDistance,
};

std::size_t rotationIndex(MissionKind k) {
    for (std::size_t i = 0; i < kRotation.size(); ++i)
        if (kRotation[i] == k) return i;
    return 0;
}

// Level cap: keeps target() far from overflowing whatever a file says.
constexpr std::int32_t kMaxLevel = 10000;

std::int32_t saturatedAdd(std::int32_t a, std::int64_t b) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(a) + b, 0, std::numeric_limits<std::int32_t>::max()));
}

bool readInt(std::string_view word, std::int64_t lo, std::int64_t hi, std::int32_t& out) {
    if (word.empty() || word.size() > 11) return false;
    // One spelling per number (no plus, no leading zero, no "-0"), so
    // format() round-trips; a minus only where the range has negatives.
    const std::string_view digits = word[0] == '-' ? word.substr(1) : word;
    if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || word[0] == '-'))) return false;
    if (word[0] == '-' && lo >= 0) return false;
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc{} || p != word.data() + word.size()) return false;
    if (v < lo || v > hi) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i <= line.size()) {
        std::size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        out.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

}  // namespace

const MissionKindInfo& kindInfo(MissionKind k) { return kKinds[static_cast<std::size_t>(k)]; }

std::optional<MissionKind> kindById(std::string_view id) {
    for (int k = 0; k < kMissionKinds; ++k)
        if (kKinds[static_cast<std::size_t>(k)].id == id) return static_cast<MissionKind>(k);
    return std::nullopt;
}

std::int32_t Mission::target() const {
    const MissionKindInfo& i = kindInfo(kind);
    return saturatedAdd(i.base, static_cast<std::int64_t>(i.step) * std::clamp(level, 0, kMaxLevel));
}

std::int32_t Mission::reward() const {
    const MissionKindInfo& i = kindInfo(kind);
    return saturatedAdd(i.reward, static_cast<std::int64_t>(i.rewardStep) * std::clamp(level, 0, kMaxLevel));
}

std::int32_t dailyPrize(int streak) {
    std::int32_t coins = kDailyPrize;
    for (const StreakPrize& p : kStreakPrizes)
        if (streak == p.days) coins += p.coins;
    return coins;
}

std::int32_t RunTally::valueFor(MissionKind k) const {
    switch (k) {
        case MissionKind::CoinsInRun:
        case MissionKind::CoinsTotal:
            return coins;
        case MissionKind::DistanceInRun:
            return distance;
        case MissionKind::FirePowers:
            return powers;
        case MissionKind::PassAliens:
            return aliens;
        case MissionKind::Revive:
            return revives;
        case MissionKind::PlayDaily:
            return daily ? 1 : 0;
        case MissionKind::StillDistance:
            return stillBest;
        case MissionKind::RunsPlayed:
            return 1;
    }
    return 0;
}

std::array<std::optional<Mission>, kOpenMissions> applyRun(MissionsRecord& r, const RunTally& run) {
    std::array<std::optional<Mission>, kOpenMissions> finished;
    for (std::size_t s = 0; s < r.open.size(); ++s) {
        Mission& m = r.open[s];
        const std::int32_t v = std::max(run.valueFor(m.kind), 0);
        m.progress = kindInfo(m.kind).perRun ? std::max(m.progress, v) : saturatedAdd(m.progress, v);
        if (!m.finished()) continue;
        finished[s] = m;
        const auto k = static_cast<std::size_t>(m.kind);
        r.levels[k] = std::min(r.levels[k] + 1, kMaxLevel);
        r.done = saturatedAdd(r.done, 1);
        // The next kind after this one (in rotation order) that is not open
        // and was not just finished: never a copy of another slot, and never
        // straight back to a goal the player has just met.
        for (std::size_t step = 1; step < kRotation.size(); ++step) {
            const MissionKind next = kRotation[(rotationIndex(m.kind) + step) % kRotation.size()];
            bool open = false;
            for (const Mission& o : r.open) open = open || o.kind == next;
            for (const auto& f : finished) open = open || (f && f->kind == next);
            if (open) continue;
            // Harder as the player goes: at least one level per three done.
            const std::int32_t level =
                std::max(r.levels[static_cast<std::size_t>(next)], std::min(r.done / 3, kMaxLevel));
            m = Mission{next, level, 0};
            break;
        }
    }
    return finished;
}

bool MissionsRecord::parse(const std::string& text, MissionsRecord& out, std::string& why) {
    if (text.empty() || text.back() != '\n') {
        why = "not ended by a line end";
        return false;
    }
    std::vector<std::string_view> lines;
    std::string_view rest(text);
    while (!rest.empty()) {
        std::size_t e = rest.find('\n');
        lines.push_back(rest.substr(0, e));
        rest.remove_prefix(e + 1);
    }
    MissionsRecord r;
    auto fail = [&why](std::size_t line, const char* what) {
        why = "line " + std::to_string(line + 1) + ": " + what;
        return false;
    };
    if (lines.size() != 7 && lines.size() != 8) return fail(lines.size(), "not seven or eight lines");
    if (lines[0] != "goals 1") return fail(0, "not a goals file of this version");
    auto w = words(lines[1]);
    if (w.size() != 2 || w[0] != "done" || !readInt(w[1], 0, kIntMax, r.done)) return fail(1, "not 'done N'");
    w = words(lines[2]);
    std::int32_t day = 0;
    // Day numbers of years 1 to 9999 fit well inside 32 bits.
    if (w.size() != 2 || w[0] != "daily" || !readInt(w[1], 0, kIntMax, day)) return fail(2, "not 'daily N'");
    r.prizedDay = day;
    w = words(lines[3]);
    if (w.size() != kMissionKinds + 1 || w[0] != "levels") return fail(3, "not 'levels' and nine numbers");
    for (std::size_t k = 0; k < kMissionKinds; ++k)
        if (!readInt(w[k + 1], 0, kMaxLevel, r.levels[k])) return fail(3, "a level out of range");
    for (std::size_t s = 0; s < kOpenMissions; ++s) {
        w = words(lines[4 + s]);
        if (w.size() != 4 || w[0] != "mission") return fail(4 + s, "not 'mission KIND LEVEL PROGRESS'");
        auto kind = kindById(w[1]);
        if (!kind) return fail(4 + s, "an unknown mission kind");
        Mission m{*kind, 0, 0};
        if (!readInt(w[2], 0, kMaxLevel, m.level) || !readInt(w[3], 0, kIntMax, m.progress))
            return fail(4 + s, "a level or progress out of range");
        // An open mission is never finished: it would have been paid and replaced.
        if (m.finished()) return fail(4 + s, "a finished mission still open");
        for (std::size_t o = 0; o < s; ++o)
            if (r.open[o].kind == m.kind) return fail(4 + s, "the same kind open twice");
        r.open[s] = m;
    }
    if (lines.size() == 8) {
        w = words(lines[7]);
        Payment p;
        if (w.size() != 3 || w[0] != "pay" || !readInt(w[1], 1, kIntMax, p.amount) ||
            !readInt(w[2], std::numeric_limits<std::int32_t>::min(), kIntMax, p.coinsBefore))
            return fail(7, "not 'pay AMOUNT COINS'");
        r.pay = p;
    }
    out = r;
    return true;
}

std::string MissionsRecord::format(const MissionsRecord& r) {
    std::ostringstream o;
    o << "goals 1\ndone " << r.done << "\ndaily " << r.prizedDay << "\nlevels";
    for (std::int32_t l : r.levels) o << ' ' << l;
    o << '\n';
    for (const Mission& m : r.open)
        o << "mission " << kindInfo(m.kind).id << ' ' << m.level << ' ' << m.progress << '\n';
    if (r.pay) o << "pay " << r.pay->amount << ' ' << r.pay->coinsBefore << '\n';
    return o.str();
}

}  // namespace cumulo
