// Feeds arbitrary bytes to the daily history's reader: it must never crash,
// and whatever it keeps is a history the game could have written itself (days
// strictly rising, at most thirty, distances not negative) that reads back
// cleanly to the same days.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/replay/daily.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using cumulo::DailyHistory;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<DailyHistory::Day> days;
    std::string why;
    const bool clean = DailyHistory::parse(text, days, why);
    if (clean != why.empty()) std::abort();
    if (days.size() > DailyHistory::kDays) std::abort();
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (days[i].best < 0) std::abort();
        if (i > 0 && days[i].dayNumber <= days[i - 1].dayNumber) std::abort();
    }
    std::vector<DailyHistory::Day> again;
    std::string againWhy;
    if (!DailyHistory::parse(DailyHistory::format(days), again, againWhy)) std::abort();
    if (again.size() != days.size()) std::abort();
    for (std::size_t i = 0; i < days.size(); ++i)
        if (again[i].dayNumber != days[i].dayNumber || again[i].best != days[i].best) std::abort();
    return 0;
}
