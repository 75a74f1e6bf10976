#include "game/replay/daily.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/datetime.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/game_state.h"
#include "game/replay/small_file.h"
#include "game/save/save_load.h"

namespace cumulo {

namespace {

eng::DateTime::Civil today() { return eng::DateTime::Now().civil(); }

std::int64_t dayNumberOf(int y, int m, int d) {
    auto dt = eng::DateTime::fromLocal(y, m, d, 12, 0, 0);  // noon: every day has one
    return dt ? dt->localDay() : -1;
}

}  // namespace

std::uint64_t DailyHistory::seedOf(int year, int month, int day) {
    auto key = static_cast<std::uint64_t>(year) * 10000 + static_cast<std::uint64_t>(month) * 100 +
               static_cast<std::uint64_t>(day);
    return eng::mixSeed(key, 0x44494152494FULL);  // one constant for the daily runs
}

std::uint64_t DailyHistory::todaysSeed() {
    auto c = today();
    return seedOf(c.year, c.month, c.day);
}

bool DailyHistory::parse(const std::string& text, std::vector<Day>& out, std::string& why) {
    std::vector<Day> found;
    std::size_t dropped = 0;
    bool reordered = false;
    std::size_t at = 0;
    int lineNo = 0;
    auto drop = [&](const std::string& reason) {
        if (dropped++ == 0) why = "line " + std::to_string(lineNo) + ": " + reason;
    };
    while (at < text.size()) {
        // A missing final newline and CRLF line ends are a text editor's, not damage.
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(at, nl - at);
        at = nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // YYYY-MM-DD, a space, 1 to 10 digits.
        auto digits = [&](std::size_t from, std::size_t n) {
            if (from + n > line.size()) return false;
            for (std::size_t i = from; i < from + n; ++i)
                if (line[i] < '0' || line[i] > '9') return false;
            return true;
        };
        if (line.size() < 12 || !digits(0, 4) || line[4] != '-' || !digits(5, 2) || line[7] != '-' ||
            !digits(8, 2) || line[10] != ' ' || line.size() > 21 || !digits(11, line.size() - 11)) {
            drop("not 'YYYY-MM-DD DISTANCE'");
            continue;
        }
        Day d{};
        d.year = std::stoi(line.substr(0, 4));
        d.month = std::stoi(line.substr(5, 2));
        d.day = std::stoi(line.substr(8, 2));
        long long best = std::stoll(line.substr(11));
        if (best > INT32_MAX) {
            drop("too large a distance");
            continue;
        }
        d.best = static_cast<std::int32_t>(best);
        d.dayNumber = dayNumberOf(d.year, d.month, d.day);
        if (d.dayNumber < 0) {
            drop("no such date: " + line.substr(0, 10));
            continue;
        }
        // Out of order or twice: every day is kept once, with its best.
        auto same =
            std::find_if(found.begin(), found.end(), [&](const Day& e) { return e.dayNumber == d.dayNumber; });
        if (same != found.end()) {
            same->best = std::max(same->best, d.best);
            drop("the day " + line.substr(0, 10) + " twice");
            continue;
        }
        if (!found.empty() && d.dayNumber < found.back().dayNumber) reordered = true;
        found.push_back(d);
    }
    std::sort(found.begin(), found.end(), [](const Day& a, const Day& b) { return a.dayNumber < b.dayNumber; });
    if (found.size() > kDays) {
        if (dropped++ == 0) why = "more than " + std::to_string(kDays) + " days";
        found.erase(found.begin(), found.end() - static_cast<std::ptrdiff_t>(kDays));
    }
    if (reordered && dropped == 0) why = "dates out of order";
    out = std::move(found);
    return dropped == 0 && !reordered;
}

std::string DailyHistory::format(const std::vector<Day>& days) {
    std::string out;
    char buf[40];
    for (const Day& d : days) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %d\n", d.year, d.month, d.day, d.best);
        out += buf;
    }
    return out;
}

void DailyHistory::load() {
    if (days_) return;
    days_.emplace();
    if (game().saveLoad.dataDir().empty()) return;
    bool missing = false;
    auto text = readSmallFile(game().saveLoad.pathOf(kFile), missing);
    if (missing) return;
    std::string why = "unreadable or too large";
    // Every good line counts; the file as it was goes aside before the next
    // write when anything in it could not be kept as it stood.
    if (!text || !parse(*text, *days_, why)) {
        game().saveLoad.refused(game().saveLoad.pathOf(kFile));
        eng::debugLog(
            std::string("save: ") + (kFile + 1) +
            (text ? " partly loaded (" + std::to_string(days_->size()) + " days kept): " : " not loaded: ") +
            why + "; the file is kept aside before the next save");
    }
}

const std::vector<DailyHistory::Day>& DailyHistory::days() {
    load();
    return *days_;
}

std::uint64_t DailyHistory::startRun() {
    runDay_ = today();
    return seedOf(runDay_->year, runDay_->month, runDay_->day);
}

std::int64_t DailyHistory::runDayNumber() const {
    const eng::DateTime::Civil c = runDay_ ? *runDay_ : today();
    return dayNumberOf(c.year, c.month, c.day);
}

void DailyHistory::record(std::int32_t distance) {
    load();
    // The day the run was seeded for, not the one it ended on.
    const eng::DateTime::Civil c = runDay_ ? *runDay_ : today();
    runDay_.reset();
    std::int64_t n = dayNumberOf(c.year, c.month, c.day);
    auto& v = *days_;
    // A clock that went back leaves the days "after" today where they are:
    // they are ignored until their day comes, and never dropped for it.
    auto it =
        std::lower_bound(v.begin(), v.end(), n, [](const Day& d, std::int64_t k) { return d.dayNumber < k; });
    if (it != v.end() && it->dayNumber == n) {
        if (distance > it->best) it->best = distance;
    } else {
        v.insert(it, {c.year, c.month, c.day, n, std::max<std::int32_t>(0, distance)});
    }
    // At most 30 days, the oldest going first. By count, not by calendar: a
    // clock far ahead for one launch must not age out every real day.
    if (v.size() > kDays) v.erase(v.begin(), v.end() - static_cast<std::ptrdiff_t>(kDays));
    writeSmallFile(kFile, format(v));
}

std::int32_t DailyHistory::todaysBest() {
    auto c = today();
    std::int64_t n = dayNumberOf(c.year, c.month, c.day);
    for (const Day& d : days())
        if (d.dayNumber == n) return d.best;
    return 0;
}

int DailyHistory::streak() {
    auto c = today();
    std::int64_t n = dayNumberOf(c.year, c.month, c.day);
    const auto& v = days();
    int run = 0;
    std::int64_t want = n;
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        if (it->dayNumber > n) continue;
        if (run == 0 && it->dayNumber == n - 1 && want == n) want = n - 1;  // today still to play
        if (it->dayNumber != want) break;
        ++run;
        --want;
    }
    return run;
}

}  // namespace cumulo
