#pragma once
// The daily run's history: a small file of its own in the data folder,
// beside (never inside) the three saved records.
//
// "daily.history": one line per day played, oldest first, at most 30 lines:
//   YYYY-MM-DD DISTANCE\n
// with strictly rising dates and a distance of 0 to 2147483647.
// A file that breaks these rules is ignored as a whole (logged) and rewritten
// at the next change.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    // A daily run ended today with this distance.
    void record(std::int32_t distance);
    // Today's best (0 when not played today) and the days played in a row up
    // to today (or up to yesterday while today is still to be played).
    std::int32_t todaysBest();
    int streak();
    // The history, read from the data folder when first asked for.
    const std::vector<Day>& days();

    // Strict parse of the file's text; false with why.
    static bool parse(const std::string& text, std::vector<Day>& out, std::string& why);
    static std::string format(const std::vector<Day>& days);

private:
    void load();
    std::optional<std::vector<Day>> days_;
};

}  // namespace cumulo
