/*
 * Converts between local wall-clock ticks, calendar fields and Unix instants, including the hours
 * that a zone change skips or repeats. Calendar work is pure integer arithmetic on day numbers;
 * only the step between wall time and instant asks the C library for offsets. That step goes
 * through instantsForWall, whose result count tells a skipped time (none) from a repeated one
 * (two). fromUnixTicks stores which pass it was in the kind, and toUnixTicks reads it back, so the
 * round trip keeps the instant. The clock source and the zone setting are process-wide state.
 */
#include "engine/datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace eng {
namespace {

// An empty function here means the system clock is used.
std::function<std::int64_t()>& nowProvider() {
    static std::function<std::int64_t()> provider;
    return provider;
}

// Rounds towards minus infinity, where plain division rounds towards zero: floorDiv(-1, 10) is -1,
// not 0. Times before 1970 depend on it.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Day within the March-based year: 1 March gives 0 and 29 February gives 337 + 28 = 365.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Ymd {
    std::int64_t y;
    int m, d;
};
// Inverse of daysFromCivil. Day 0 becomes 719468, which is era 4 and day 135080 of it; that gives
// year 369 of the era, day 306 and mp 10, so 1 January 1970.
constexpr Ymd civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // The corrections take out the leap days gathered so far, so that dividing by 365 gives the
    // right year even on its last day.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

constexpr bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must be 1 to 12, as it indexes the table.
constexpr int daysInMonth(int y, int m) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// UTC offset in seconds in force at a Unix instant, by the C library's rules.
long offsetAt(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // A failed conversion counts as UTC. Callers run tzset() first, since localtime_r need not
    // pick up a changed TZ by itself.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

// Every instant (Unix seconds) whose local wall time is wallSeconds (wall
// clock read as if it were UTC), earliest first: none inside a spring gap,
// two inside a repeated hour. Offsets in force within a day either side are
// the candidates, which covers every real zone change.
std::vector<std::int64_t> instantsForWall(std::int64_t wallSeconds) {
    std::vector<long> offsets;
    for (std::int64_t probe : {-86400, -10800, -3600, 0, 3600, 10800, 86400}) {
        const long off = offsetAt(wallSeconds + probe);
        if (std::find(offsets.begin(), offsets.end(), off) == offsets.end()) offsets.push_back(off);
    }
    std::vector<std::int64_t> instants;
    for (long off : offsets) {
        const std::int64_t t = wallSeconds - off;
        // An offset counts only if it is in force at the instant it yields. When clocks go from
        // UTC-4 back to UTC-5, 01:30 yields 05:30 and 06:30 UTC and both hold; in the spring gap
        // neither candidate does.
        if (offsetAt(t) == off) instants.push_back(t);
    }
    std::sort(instants.begin(), instants.end());
    instants.erase(std::unique(instants.begin(), instants.end()), instants.end());
    return instants;
}

std::int64_t clampTicks(std::int64_t t) { return std::clamp<std::int64_t>(t, 0, DateTime::MaxTicks); }

}  // namespace

DateTime DateTime::fromTicks(std::int64_t ticks, Kind kind) {
    // MaxTicks is below 2^62, so clamped ticks cannot spill into the two kind bits.
    return DateTime(static_cast<std::uint64_t>(clampTicks(ticks)) |
                    (static_cast<std::uint64_t>(kind & 3) << 62));
}

std::optional<DateTime> DateTime::fromLocal(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before daysInMonth uses it; the order of these tests matters.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // Moves the day count from 1970 to year 1 by adding 719162 days.
    const std::int64_t days = daysFromCivil(year, month, day) + UnixEpochTicks / TicksPerDay;
    const std::int64_t secs = ((days * 24 + hour) * 60 + minute) * 60 + second;
    return fromTicks(secs * TicksPerSecond, Local);
}

std::optional<DateTime> DateTime::parseLocal(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' ||
        s[16] != ':')
        return std::nullopt;
    // Gives -1 at the first character that is not a digit, so signs and blanks are refused. The
    // length test above keeps the indices in range.
    auto num = [&](std::size_t at, std::size_t len) -> int {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) {
            if (s[i] < '0' || s[i] > '9') return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), se = num(17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || se < 0) return std::nullopt;
    return fromLocal(y, mo, d, h, mi, se);
}

DateTime DateTime::fromUnixTicks(std::int64_t unixTicks) {
    tzset();
    // Floored so that the fraction stays positive: one tick before 1970 is second -1 with fraction
    // 9999999.
    const std::int64_t secs = floorDiv(unixTicks, TicksPerSecond);
    const std::int64_t frac = unixTicks - secs * TicksPerSecond;
    const std::int64_t wallSecs = secs + offsetAt(secs);
    const auto instants = instantsForWall(wallSecs);
    // Only the earlier of two matching instants is the first pass; the later one stays plain
    // local.
    const bool firstPass = instants.size() >= 2 && instants.front() == secs;
    return fromTicks(wallSecs * TicksPerSecond + frac + UnixEpochTicks, firstPass ? LocalAmbiguousDst : Local);
}

void DateTime::setNowProvider(std::function<std::int64_t()> unixTicksProvider) {
    nowProvider() = std::move(unixTicksProvider);
}

std::int64_t DateTime::nowUnixTicks() {
    if (auto& p = nowProvider()) return p();
    std::timespec ts{};
    std::timespec_get(&ts, TIME_UTC);
    return static_cast<std::int64_t>(ts.tv_sec) * TicksPerSecond + ts.tv_nsec / 100;
}

DateTime DateTime::Now() { return fromUnixTicks(nowUnixTicks()); }

DateTime DateTime::AddTicks(std::int64_t delta) const {
    const std::int64_t t = ticks();
    // Saturate instead of overflowing: the result is clamped anyway.
    std::int64_t sum;
    if (__builtin_add_overflow(t, delta, &sum)) sum = delta < 0 ? 0 : MaxTicks;
    int k = kind();
    // The sum may still be out of range here, so it is clamped before the lookup. A plain local
    // value moved into a repeated hour keeps its kind and so means the second pass.
    if (k == LocalAmbiguousDst && !isRepeatedLocalTime(clampTicks(sum))) k = Local;
    return fromTicks(sum, static_cast<Kind>(k));
}

// Moves the wall clock, not elapsed time: one day later is the same time of day even across a zone
// change.
DateTime DateTime::AddDays(double days) const {
    const double delta = std::round(days * static_cast<double>(TicksPerDay));
    // Converting a double outside the 64-bit range is undefined, so huge values are replaced by a
    // delta just large enough to clamp to the first or last tick.
    if (!(delta > -9.0e18)) return AddTicks(-MaxTicks - 1);  // also catches NaN
    if (delta > 9.0e18) return AddTicks(MaxTicks + 1);
    return AddTicks(static_cast<std::int64_t>(delta));
}

DateTime::Civil DateTime::civil() const {
    const std::int64_t t = ticks();
    // ticks() is masked and cannot be negative, so plain division is enough here.
    const std::int64_t days = t / TicksPerDay;
    const std::int64_t inDay = t % TicksPerDay;
    const Ymd ymd = civilFromDays(days - UnixEpochTicks / TicksPerDay);
    const std::int64_t secs = inDay / TicksPerSecond;
    return Civil{static_cast<int>(ymd.y),
                 ymd.m,
                 ymd.d,
                 static_cast<int>(secs / 3600),
                 static_cast<int>(secs / 60 % 60),
                 static_cast<int>(secs % 60),
                 static_cast<int>(inDay % TicksPerSecond)};
}

std::string DateTime::toLocalString() const {
    const Civil c = civil();
    char buf[40];
    // Seven padded digits keep the fraction's place value: 5 ticks print as .0000005.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, c.fraction);
    return buf;
}

std::optional<std::int64_t> DateTime::toUnixTicks() const {
    const int k = kind();
    if (k == Unspecified) return std::nullopt;
    const std::int64_t wallUnix = ticks() - UnixEpochTicks;
    if (k == Utc) return wallUnix;
    tzset();
    const std::int64_t wallSecs = floorDiv(wallUnix, TicksPerSecond);
    const std::int64_t frac = wallUnix - wallSecs * TicksPerSecond;
    const auto instants = instantsForWall(wallSecs);
    std::int64_t secs;
    // In a gap the offset of a day earlier is used: 02:30 skipped after UTC-5 becomes 07:30 UTC,
    // which reads 03:30 on the new clock. With a single instant front and back are the same, so
    // the kind makes no difference.
    if (instants.empty())
        secs = wallSecs - offsetAt(wallSecs - 86400);
    else
        secs = k == LocalAmbiguousDst ? instants.front() : instants.back();
    return secs * TicksPerSecond + frac;
}

bool DateTime::isRepeatedLocalTime(std::int64_t wallTicks) {
    tzset();
    return instantsForWall(floorDiv(wallTicks - UnixEpochTicks, TicksPerSecond)).size() >= 2;
}

}  // namespace eng
