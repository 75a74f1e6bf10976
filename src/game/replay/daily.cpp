#include "game/replay/daily.h"

#include <cstdio>
#include <optional>

#include "engine/datetime.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/replay/small_file.h"
#include "game/save/save_load.h"

namespace cumulo {

namespace {

std::optional<std::vector<DailyHistory::Day>> g_dias;

eng::DateTime::Civil hoy() { return eng::DateTime::Now().civil(); }

std::int64_t numeroDeDia(int y, int m, int d) {
    auto dt = eng::DateTime::fromLocal(y, m, d, 12, 0, 0);  // noon: every day has one
    return dt ? dt->localDay() : -1;
}

}  // namespace

std::uint64_t DailyHistory::SemillaDe(int year, int month, int day) {
    auto key = static_cast<std::uint64_t>(year) * 10000 + static_cast<std::uint64_t>(month) * 100 +
               static_cast<std::uint64_t>(day);
    return eng::mixSeed(key, 0x44494152494FULL);  // one constant for the daily runs
}

std::uint64_t DailyHistory::SemillaDeHoy() {
    auto c = hoy();
    return SemillaDe(c.year, c.month, c.day);
}

bool DailyHistory::Leer(const std::string& text, std::vector<Day>& out, std::string& why) {
    std::vector<Day> dias;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) {
            why = "the last line has no end";
            return false;
        }
        std::string line = text.substr(at, nl - at);
        at = nl + 1;
        if (dias.size() >= kDias) {
            why = "more than " + std::to_string(kDias) + " days";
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
        d.dayNumber = numeroDeDia(d.year, d.month, d.day);
        if (d.dayNumber < 0) {
            why = "no such date: " + line.substr(0, 10);
            return false;
        }
        if (!dias.empty() && d.dayNumber <= dias.back().dayNumber) {
            why = "dates out of order";
            return false;
        }
        dias.push_back(d);
    }
    out = std::move(dias);
    return true;
}

std::string DailyHistory::Escribir(const std::vector<Day>& dias) {
    std::string out;
    char buf[40];
    for (const Day& d : dias) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %d\n", d.year, d.month, d.day, d.best);
        out += buf;
    }
    return out;
}

void DailyHistory::cargar() {
    if (g_dias) return;
    g_dias.emplace();
    if (SaveLoad::dataDir().empty()) return;
    bool missing = false;
    auto text = readSmallFile(SaveLoad::pathOf(kArchivo), missing);
    if (missing) return;
    std::string why = "unreadable or too large";
    if (!text || !Leer(*text, *g_dias, why)) {
        g_dias->clear();
        eng::debugLog(std::string("save: ") + (kArchivo + 1) + " not loaded: " + why);
    }
}

const std::vector<DailyHistory::Day>& DailyHistory::dias() {
    cargar();
    return *g_dias;
}

void DailyHistory::Registrar(std::int32_t distance) {
    cargar();
    auto c = hoy();
    std::int64_t n = numeroDeDia(c.year, c.month, c.day);
    auto& v = *g_dias;
    // A clock set back: the days "after" today are dropped, today is the newest.
    while (!v.empty() && v.back().dayNumber > n) v.pop_back();
    if (!v.empty() && v.back().dayNumber == n) {
        if (distance > v.back().best) v.back().best = distance;
    } else {
        v.push_back({c.year, c.month, c.day, n, std::max<std::int32_t>(0, distance)});
    }
    // The last 30 calendar days.
    std::erase_if(v, [n](const Day& d) { return d.dayNumber <= n - static_cast<std::int64_t>(kDias); });
    writeSmallFile(kArchivo, Escribir(v));
}

std::int32_t DailyHistory::MejorDeHoy() {
    auto c = hoy();
    std::int64_t n = numeroDeDia(c.year, c.month, c.day);
    for (const Day& d : dias())
        if (d.dayNumber == n) return d.best;
    return 0;
}

int DailyHistory::Racha() {
    auto c = hoy();
    std::int64_t n = numeroDeDia(c.year, c.month, c.day);
    const auto& v = dias();
    int racha = 0;
    std::int64_t want = n;
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        if (it->dayNumber > n) continue;
        if (racha == 0 && it->dayNumber == n - 1 && want == n) want = n - 1;  // today still to play
        if (it->dayNumber != want) break;
        ++racha;
        --want;
    }
    return racha;
}

void DailyHistory::RestoreInitial() { g_dias.reset(); }
}  // namespace cumulo
