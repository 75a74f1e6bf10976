#pragma once
// The daily run's history: a small file of its own in the data folder,
// beside (never inside) the three saved records.
//
// "daily.history": one line per day played, oldest first, at most 30 lines:
//   YYYY-MM-DD DISTANCE\n
// with strictly rising dates and a distance of 0 to 2147483647.
// It is read line by line: every good line is kept (CRLF line ends and a
// missing final newline are fine); when a line had to be dropped the file as
// it was is kept aside before the next write (logged).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/datetime.h"

namespace cumulo {

class DailyHistory {
public:
    static constexpr const char* kFile = "/daily.history";
    static constexpr std::size_t kDays = 30;

    struct Day {
        int year, month, day;
        std::int64_t dayNumber;  // local days since 0001-01-01
        std::int32_t best;
    };

    // The seed of today's run, from the local calendar date alone.
    static std::uint64_t todaysSeed();
    static std::uint64_t seedOf(int year, int month, int day);
    // The daily run starts now: its day is today, whenever it ends; the
    // seed of that day.
    std::uint64_t startRun();
    // A daily run ended with this distance; it counts for the day it started
    // (today when no start was seen).
    void record(std::int32_t distance);
    // The local day number (days since 0001-01-01) the daily run in progress
    // started on: today when no start was seen.
    std::int64_t runDayNumber() const;
    // Today's best (0 when not played today) and the days played in a row up
    // to today (or up to yesterday while today is still to be played).
    std::int32_t todaysBest();
    int streak();
    // The history, read from the data folder when first asked for.
    const std::vector<Day>& days();

    // Every good line of the file's text into `out`, sorted, each day once,
    // at most kDays (the newest). False with why when anything was dropped
    // or out of order.
    static bool parse(const std::string& text, std::vector<Day>& out, std::string& why);
    static std::string format(const std::vector<Day>& days);

private:
    void load();
    std::optional<std::vector<Day>> days_;
    std::optional<eng::DateTime::Civil> runDay_;
};

}  // namespace cumulo
