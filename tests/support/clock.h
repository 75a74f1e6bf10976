#pragma once
// Shared fixtures for the clock and saved-records tests: a time zone set for
// one test and a clock that stands still (or ticks) on demand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/datetime.h"

namespace cumulo_test {

// Sets TZ for the lifetime of the object and restores the previous value.
class ScopedTz {
public:
    explicit ScopedTz(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTz() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

private:
    std::optional<std::string> old_;
};

// Unix instant in 100-ns ticks of a UTC calendar time.
inline std::int64_t utcTicks(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return static_cast<std::int64_t>(::timegm(&tm)) * eng::DateTime::TicksPerSecond;
}

// Restores the system clock when a test that replaced it ends.
struct ClockGuard {
    ~ClockGuard() { eng::DateTime::setNowProvider({}); }
};

}  // namespace cumulo_test
