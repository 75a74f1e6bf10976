#pragma once
// Local date and time: 100-nanosecond ticks since midnight of 1 January of
// year 1 (proleptic Gregorian) on the local wall clock, plus a kind in the top
// two bits of the raw 64-bit value, the same layout the save files store.
//
// Kinds: 0 unspecified, 1 UTC, 2 local, 3 local inside the repeated hour at the
// end of daylight-saving time, on its first (daylight) pass. A plain local
// value (kind 2) inside the repeated hour means the second (standard) pass, so
// the pair of kinds tells the two readings apart. Anything that only cares
// about the wall clock treats 2 and 3 alike.
//
// Time-zone rules come from the C library (TZ, localtime_r); tzset() is called
// before every conversion so a test may change TZ at run time.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    // 9999-12-31 23:59:59.9999999, the last representable value.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    // Ticks at 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::uint64_t TicksMask = (std::uint64_t{1} << 62) - 1;

    enum Kind : int { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguousDst = 3 };

    // 0001-01-01 00:00:00, kind unspecified.
    constexpr DateTime() = default;

    // The stored 64-bit value as is (ticks in bits 0..61, kind in 62..63).
    static constexpr DateTime fromRaw(std::uint64_t raw) { return DateTime(raw); }
    // Ticks are clamped to [0, MaxTicks].
    static DateTime fromTicks(std::int64_t ticks, Kind kind);
    // A local wall-clock time, kind 2 (inside the repeated hour: the second
    // pass). Out-of-range fields are not normalised: nullopt.
    static std::optional<DateTime> fromLocal(int year, int month, int day, int hour, int minute, int second);
    // "YYYY-MM-DDTHH:MM:SS" (a space also separates date and time), kind 2.
    static std::optional<DateTime> parseLocal(std::string_view text);
    // The local time of an instant (100-ns ticks since 1970-01-01 UTC), kind 2
    // or, on the first pass of a repeated hour, kind 3.
    static DateTime fromUnixTicks(std::int64_t unixTicks);

    // Local now: reads the clock once per call.
    static DateTime Now();
    // Replace the clock: the provider returns the current instant in 100-ns
    // ticks since 1970-01-01 UTC (the headless runner starts it at a local
    // time via toUnixTicks and advances it with its fixed-step clock). An
    // empty function restores the system clock.
    static void setNowProvider(std::function<std::int64_t()> unixTicksProvider);
    // The instant of the system clock, or of the provider when one is set.
    static std::int64_t nowUnixTicks();

    constexpr std::uint64_t raw() const { return raw_; }
    constexpr std::int64_t ticks() const { return static_cast<std::int64_t>(raw_ & TicksMask); }
    constexpr int kind() const { return static_cast<int>(raw_ >> 62); }
    constexpr bool isLocal() const { return kind() >= Local; }

    // Moves the wall clock by whole or fractional days (clamped to the valid
    // range). The kind stays, except that kind 3 falls back to 2 when the new
    // wall time is not inside a repeated hour any more.
    DateTime AddDays(double days) const;
    DateTime AddTicks(std::int64_t delta) const;

    // Local calendar day as a day number (days since 0001-01-01): two values
    // are on the same local day exactly when these are equal.
    constexpr std::int64_t localDay() const { return ticks() / TicksPerDay; }
    struct Civil {
        int year, month, day, hour, minute, second;
        int fraction;  // 100-ns units within the second
    };
    Civil civil() const;

    // "2026-12-22T09:30:00.0000000": the wall clock, whatever the kind.
    std::string toLocalString() const;

    // The instant of this local wall time (100-ns ticks since 1970-01-01
    // UTC): on a repeated hour kind 3 picks the first pass and kind 2 the
    // second; a wall time skipped by the spring change uses the offset in
    // force before it. Kind 1 values are taken as UTC. nullopt for kind 0.
    std::optional<std::int64_t> toUnixTicks() const;

    // True when this wall time occurs twice in the local zone.
    static bool isRepeatedLocalTime(std::int64_t wallTicks);

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.raw_ == b.raw_; }

private:
    constexpr explicit DateTime(std::uint64_t raw) : raw_(raw) {}
    std::uint64_t raw_ = 0;
};

}  // namespace eng
