#include "game/replay/daily.h"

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
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) {
            why = "the last line has no end";
            return false;
        }
        std::string line = text.substr(at, nl - at);
        at = nl + 1;
        if (found.size() >= kDays) {
            why = "more than " + std::to_string(kDays) + " days";
            return false;
        }
        // YYYY-MM-DD, a space, 1 to 10 digits.
        auto digits = [&](std::size_t from, std::size_t n) {
            if (from + n > line.size()) return false;
            for (std::size_t i = from; i < from + n; ++i)
                if (line[i] < '0' || line[i] > '9') return false;
            return true;
        };
        if (line.size() < 12 || !digits(0, 4) || line[4] != '-' || !digits(5, 2) || line[7] != '-' ||
            !digits(8, 2) || line[10] != ' ' || line.size() > 21 || !digits(11, line.size() - 11)) {
            why = "a line that is not 'YYYY-MM-DD DISTANCE'";
            return false;
        }
        Day d{};
        d.year = std::stoi(line.substr(0, 4));
        d.month = std::stoi(line.substr(5, 2));
        d.day = std::stoi(line.substr(8, 2));
        long long best = std::stoll(line.substr(11));
        if (best > INT32_MAX) {
            why = "too large a distance";
            return false;
        }
        d.best = static_cast<std::int32_t>(best);
        d.dayNumber = dayNumberOf(d.year, d.month, d.day);
        if (d.dayNumber < 0) {
            why = "no such date: " + line.substr(0, 10);
            return false;
        }
        if (!found.empty() && d.dayNumber <= found.back().dayNumber) {
            why = "dates out of order";
            return false;
        }
        found.push_back(d);
    }
    out = std::move(found);
    return true;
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
    if (!text || !parse(*text, *days_, why)) {
        days_->clear();
        eng::debugLog(std::string("save: ") + (kFile + 1) + " not loaded: " + why);
    }
}

const std::vector<DailyHistory::Day>& DailyHistory::days() {
    load();
    return *days_;
}

void DailyHistory::record(std::int32_t distance) {
    load();
    auto c = today();
    std::int64_t n = dayNumberOf(c.year, c.month, c.day);
    auto& v = *days_;
    // A clock set back: the days "after" today are dropped, today is the newest.
    while (!v.empty() && v.back().dayNumber > n) v.pop_back();
    if (!v.empty() && v.back().dayNumber == n) {
        if (distance > v.back().best) v.back().best = distance;
    } else {
        v.push_back({c.year, c.month, c.day, n, std::max<std::int32_t>(0, distance)});
    }
    // The last 30 calendar days.
    std::erase_if(v, [n](const Day& d) { return d.dayNumber <= n - static_cast<std::int64_t>(kDays); });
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
