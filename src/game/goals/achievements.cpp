/*
 * Defines the achievements, works out from lifetime totals which of them are reached, and turns
 * those totals into the stats text and back. The totals sit in an array indexed by Metric and the
 * ids here follow the same order, so format(), parse() and unlockReached() agree on what a slot
 * means. New totals go in first and unlockReached() runs after them, adding bits to a mask it does
 * not clear. Parsing fills a local object and copies it out only at the end, so a refused text
 * changes nothing.
 */
#include "game/goals/achievements.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace cumulo {

namespace {

// Indexed by the value of Metric, and both written to and expected from the stats text: moving or
// renaming an id makes parse() refuse files saved before.
constexpr std::array<std::string_view, kMetrics> kMetricIds{
    "best",    "distance", "coins",       "runs",    "dailyStreak", "runsHero1", "runsHero2",
    "rockets", "bubbles",  "miniRockets", "revives", "aliens",      "missions"};

// Goals spread from a first evening's play to months of it.
constexpr std::array<AchievementInfo, kAchievements> kTable{{
    {"best500", Metric::Best, 500, "achBest", "Fly {n} m in one run"},
    {"best1000", Metric::Best, 1000, "achBest", "Fly {n} m in one run"},
    {"best2500", Metric::Best, 2500, "achBest", "Fly {n} m in one run"},
    {"best5000", Metric::Best, 5000, "achBest", "Fly {n} m in one run"},
    {"distance10000", Metric::Distance, 10000, "achDistance", "Fly {n} m in all"},
    {"distance100000", Metric::Distance, 100000, "achDistance", "Fly {n} m in all"},
    {"coins500", Metric::Coins, 500, "achCoins", "Collect {n} coins in all"},
    {"coins5000", Metric::Coins, 5000, "achCoins", "Collect {n} coins in all"},
    {"coins25000", Metric::Coins, 25000, "achCoins", "Collect {n} coins in all"},
    {"runs10", Metric::Runs, 10, "achRuns", "Finish {n} runs"},
    {"runs100", Metric::Runs, 100, "achRuns", "Finish {n} runs"},
    {"streak3", Metric::DailyStreak, 3, "achStreak", "Daily run {n} days in a row"},
    {"streak7", Metric::DailyStreak, 7, "achStreak", "Daily run {n} days in a row"},
    {"hero1", Metric::RunsHero1, 10, "achHero1", "{n} runs with the first hero"},
    {"hero2", Metric::RunsHero2, 10, "achHero2", "{n} runs with the second hero"},
    {"rockets", Metric::Rockets, 5, "achRockets", "Ride the rocket {n} times"},
    {"bubbles", Metric::Bubbles, 5, "achBubbles", "Fly in the bubble {n} times"},
    {"miniRockets", Metric::MiniRockets, 5, "achMiniRockets", "Fire the mini rockets {n} times"},
    {"revives10", Metric::Revives, 10, "achRevives", "Revive {n} times"},
    {"aliens5", Metric::Aliens, 5, "achAliens", "Outlast {n} aliens"},
    {"missions10", Metric::Missions, 10, "achMissions", "Finish {n} missions"},
}};

// from_chars may already have stored a value when the range or leftover test fails, so `out`
// counts only when this returns true.
bool readNumber(std::string_view w, std::int64_t hi, std::int64_t& out) {
    // Digits only, one spelling per number (no sign, no leading zero).
    if (w.empty() || w.size() > 10 || w[0] < '0' || w[0] > '9' || (w[0] == '0' && w.size() > 1)) return false;
    // Ten digits fit in 64 bits, so no accepted length overflows here. The pointer test catches
    // leftovers: "12a" stops at the a and is refused.
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc{} && p == w.data() + w.size() && out >= 0 && out <= hi;
}

}  // namespace

const std::array<AchievementInfo, kAchievements>& achievements() { return kTable; }
std::string_view metricId(Metric m) { return kMetricIds[static_cast<std::size_t>(m)]; }

// Bit i stands for row i of the table, so a row inserted in the middle would shift the meaning of
// saved masks. With a best of 1200, other totals at zero and nothing unlocked, the rows for 500
// and 1000 give 3; a second call gives 0.
std::uint32_t Lifetime::unlockReached() {
    std::uint32_t fresh = 0;
    for (int i = 0; i < kAchievements; ++i)
        if (!has(i) &&
            (*this)[kTable[static_cast<std::size_t>(i)].metric] >= kTable[static_cast<std::size_t>(i)].goal)
            fresh |= 1u << i;
    unlocked |= fresh;
    return fresh;
}

void Lifetime::addRecent(std::int32_t distance) {
    recent.push_back(distance < 0 ? 0 : distance);
    // One in, one out keeps the list at 50, the most parse() accepts. Negative distances were
    // stored as 0 because parse() takes no minus sign.
    if (recent.size() > kRecentRuns) recent.erase(recent.begin());
}

bool Lifetime::parse(const std::string& text, Lifetime& out, std::string& why) {
    std::vector<std::string_view> lines;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t e = rest.find('\n');
        if (e == std::string_view::npos) {
            why = "not ended by a line end";
            return false;
        }
        lines.push_back(rest.substr(0, e));
        rest.remove_prefix(e + 1);
    }
    // Sixteen lines: the header, thirteen metrics, the mask and the recent runs. The count is
    // tested first, so that lines[0] and the fixed indexes below exist.
    if (lines.size() != kMetrics + 3 || lines[0] != "stats 1") {
        why = "not a stats file of this version";
        return false;
    }
    Lifetime l;
    auto field = [&](std::size_t line, std::string_view name, std::int64_t hi, std::int64_t& v) {
        const std::string_view s = lines[line];
        if (s.size() <= name.size() + 1 || s.substr(0, name.size()) != name || s[name.size()] != ' ' ||
            !readNumber(s.substr(name.size() + 1), hi, v)) {
            why = "line " + std::to_string(line + 1) + ": not '" + std::string(name) + " N'";
            return false;
        }
        return true;
    };
    for (std::size_t m = 0; m < kMetrics; ++m) {
        std::int64_t v = 0;
        if (!field(m + 1, kMetricIds[m], 2147483647, v)) return false;
        l.value[m] = static_cast<std::int32_t>(v);
    }
    std::int64_t mask = 0;
    // With 21 achievements the largest mask is 2097151; a bit beyond the table is refused.
    if (!field(kMetrics + 1, "unlocked", (std::int64_t{1} << kAchievements) - 1, mask)) return false;
    l.unlocked = static_cast<std::uint32_t>(mask);
    std::string_view r = lines[kMetrics + 2];
    if (r.substr(0, 6) != "recent") {
        why = "line " + std::to_string(kMetrics + 3) + ": not 'recent' and distances";
        return false;
    }
    r.remove_prefix(6);
    while (!r.empty()) {
        // Searching from 1 skips the leading space: " 120 45" gives end 4, reads 120 and leaves "
        // 45". A double or trailing space yields an empty word, which readNumber() refuses.
        std::size_t end = r.find(' ', 1);
        if (end == std::string_view::npos) end = r.size();
        std::int64_t v = 0;
        if (r[0] != ' ' || !readNumber(r.substr(1, end - 1), 2147483647, v) || l.recent.size() == kRecentRuns) {
            why = "line " + std::to_string(kMetrics + 3) + ": not up to 50 distances";
            return false;
        }
        l.recent.push_back(static_cast<std::int32_t>(v));
        r.remove_prefix(end);
    }
    out = l;
    return true;
}

// The space goes before a distance and not after it, so an empty list writes the bare word
// "recent", which parse() accepts.
std::string Lifetime::format(const Lifetime& l) {
    std::ostringstream o;
    o << "stats 1\n";
    for (std::size_t m = 0; m < kMetrics; ++m) o << kMetricIds[m] << ' ' << l.value[m] << '\n';
    o << "unlocked " << l.unlocked << "\nrecent";
    for (std::int32_t d : l.recent) o << ' ' << d;
    o << '\n';
    return o.str();
}

}  // namespace cumulo
