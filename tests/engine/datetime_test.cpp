/*
 * Checks how eng::DateTime turns calendar fields, text and UTC instants into ticks of local wall
 * time and back. A raw value holds the ticks in its low 62 bits and a two-bit kind on top, and the
 * kind is what separates the two passes of a repeated hour. The first tests cover the calendar and
 * day arithmetic. The later ones pin a time zone with ScopedTz, and those that replace the clock
 * behind Now() also hold a ClockGuard, as the provider is shared by the whole process.
 */
#include <gtest/gtest.h>

#include "engine/datetime.h"
#include "support/clock.h"

using cumulo_test::ScopedTz;
using cumulo_test::utcTicks;
using eng::DateTime;

namespace {

// Bit 63 alone marks the Local kind; together with bit 62 it marks LocalAmbiguousDst.
constexpr std::uint64_t Bit63 = std::uint64_t{1} << 63;
constexpr std::uint64_t Bit62 = std::uint64_t{1} << 62;

TEST(DateTimeCalendar, KnownTickValues) {
    // Ticks counted by hand from 0001-01-01 on the proleptic Gregorian calendar.
    struct Case {
        int y, mo, d, h, mi, s;
        std::int64_t ticks;
        const char* text;
    };
    // A second is 10,000,000 ticks and a day 864,000,000,000. 1970-01-01 lies 719,162 days after
    // the start, which gives 621355968000000000.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, "0001-01-01T00:00:00.0000000"},
        {1970, 1, 1, 0, 0, 0, 621355968000000000, "1970-01-01T00:00:00.0000000"},
        {2000, 1, 1, 0, 0, 0, 630822816000000000, "2000-01-01T00:00:00.0000000"},
        {2026, 12, 22, 9, 30, 0, 639335286000000000, "2026-12-22T09:30:00.0000000"},
        {2024, 2, 29, 23, 59, 59, 638448479990000000, "2024-02-29T23:59:59.0000000"},
        {9999, 12, 31, 23, 59, 59, 3155378975990000000, "9999-12-31T23:59:59.0000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = DateTime::fromLocal(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // Must stop the test on failure, since the optional is dereferenced below.
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->ticks(), c.ticks);
        EXPECT_EQ(d->kind(), DateTime::Local);
        EXPECT_EQ(d->raw(), static_cast<std::uint64_t>(c.ticks) | Bit63);
        EXPECT_EQ(d->toLocalString(), c.text);
        const auto civ = d->civil();
        EXPECT_EQ(civ.year, c.y);
        EXPECT_EQ(civ.month, c.mo);
        EXPECT_EQ(civ.day, c.d);
        EXPECT_EQ(civ.hour, c.h);
        EXPECT_EQ(civ.minute, c.mi);
        EXPECT_EQ(civ.second, c.s);
    }
}

TEST(DateTimeCalendar, RejectsImpossibleFields) {
    // 2023 is no leap year; 1900 is a century not divisible by 400, while 2000 is divisible. The
    // later cases each put one field just past its limit.
    EXPECT_FALSE(DateTime::fromLocal(2023, 2, 29, 0, 0, 0));
    EXPECT_FALSE(DateTime::fromLocal(1900, 2, 29, 0, 0, 0));
    EXPECT_TRUE(DateTime::fromLocal(2000, 2, 29, 0, 0, 0));
    EXPECT_FALSE(DateTime::fromLocal(2026, 13, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::fromLocal(2026, 4, 31, 0, 0, 0));
    EXPECT_FALSE(DateTime::fromLocal(2026, 1, 1, 24, 0, 0));
    EXPECT_FALSE(DateTime::fromLocal(0, 1, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::fromLocal(10000, 1, 1, 0, 0, 0));
}

TEST(DateTimeCalendar, ParseLocal) {
    const auto d = DateTime::parseLocal("2026-12-22T09:30:00");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ticks(), 639335286000000000);
    // A space is accepted in place of the T.
    EXPECT_TRUE(DateTime::parseLocal("2026-12-22 09:30:00"));
    // Among these are a missing time, missing seconds, a trailing zone mark, a letter among the
    // digits, a well-formed date that does not exist, and a sign where a lenient number reader
    // would accept one.
    for (const char* bad : {"", "2026-12-22", "2026-12-22T09:30", "2026-12-22T09:30:00Z", "2026-1a-22T09:30:00",
                            "2026-02-30T09:30:00", "+026-12-22T09:30:00"})
        EXPECT_FALSE(DateTime::parseLocal(bad)) << bad;
}

TEST(DateTimeCalendar, RawValueKeepsTicksAndKind) {
    // Runs through the four values two bits can hold; the upper bit is the one that means local.
    for (int kind = 0; kind < 4; ++kind) {
        const auto d = DateTime::fromTicks(639335286000000000, static_cast<DateTime::Kind>(kind));
        EXPECT_EQ(d.kind(), kind);
        EXPECT_EQ(d.ticks(), 639335286000000000);
        EXPECT_EQ(DateTime::fromRaw(d.raw()), d);
        EXPECT_EQ(d.isLocal(), kind >= 2);
    }
    // With zero ticks, just the kind bits remain in the raw value.
    EXPECT_EQ(DateTime::fromTicks(0, DateTime::LocalAmbiguousDst).raw(), Bit63 | Bit62);
}

TEST(DateTimeCalendar, LocalDayAndAddDays) {
    const auto evening = *DateTime::fromLocal(2026, 12, 31, 23, 59, 59);
    const auto morning = *DateTime::fromLocal(2027, 1, 1, 0, 0, 0);
    const auto noon = *DateTime::fromLocal(2027, 1, 1, 12, 0, 0);
    // One second apart, yet a day apart: localDay() changes at wall-clock midnight, not after 24
    // hours.
    EXPECT_EQ(morning.localDay(), evening.localDay() + 1);
    EXPECT_EQ(morning.localDay(), noon.localDay());
    EXPECT_EQ(noon.AddDays(-1).toLocalString(), "2026-12-31T12:00:00.0000000");
    EXPECT_EQ(noon.AddDays(-1).kind(), DateTime::Local);
    EXPECT_EQ(noon.AddDays(0.5).toLocalString(), "2027-01-02T00:00:00.0000000");
    // Ends of the range saturate instead of wrapping.
    EXPECT_EQ(DateTime::fromTicks(5, DateTime::Local).AddDays(-1).ticks(), 0);
    EXPECT_EQ(noon.AddDays(1e9).ticks(), DateTime::MaxTicks);
    // This number does not fit a 64-bit integer, so the range has to be checked before converting
    // it to ticks.
    EXPECT_EQ(noon.AddDays(-1e300).ticks(), 0);
}

TEST(DateTimeClock, ProviderDrivesNow) {
    cumulo_test::ClockGuard guard;
    ScopedTz tz("UTC0");
    // The extra 1234567 ticks are 0.1234567 s, so all seven decimals are exercised.
    std::int64_t instant = utcTicks(2026, 12, 22, 9, 30, 0) + 1234567;
    // Captures by reference, so raising instant below moves Now() without a new provider.
    DateTime::setNowProvider([&] { return instant; });
    EXPECT_EQ(DateTime::Now().toLocalString(), "2026-12-22T09:30:00.1234567");
    instant += 60 * DateTime::TicksPerSecond;
    EXPECT_EQ(DateTime::Now().toLocalString(), "2026-12-22T09:31:00.1234567");
    DateTime::setNowProvider({});
    // The system clock again: somewhere after this code was written.
    EXPECT_GT(DateTime::Now().civil().year, 2024);
}

// The offset is looked up for the instant itself: the same 08:30 UTC reads 09:30 in December and
// 10:30 in July.
TEST(DateTimeClock, NowFollowsTheLocalZone) {
    cumulo_test::ClockGuard guard;
    ScopedTz tz("Europe/Madrid");
    DateTime::setNowProvider([] { return utcTicks(2026, 12, 22, 8, 30, 0); });  // CET, +1
    EXPECT_EQ(DateTime::Now().toLocalString(), "2026-12-22T09:30:00.0000000");
    DateTime::setNowProvider([] { return utcTicks(2026, 7, 1, 8, 30, 0); });  // CEST, +2
    EXPECT_EQ(DateTime::Now().toLocalString(), "2026-07-01T10:30:00.0000000");
    EXPECT_EQ(DateTime::Now().kind(), DateTime::Local);
}

// Madrid leaves daylight-saving time at 03:00 CEST on 2026-10-25, back to
// 02:00 CET: wall times 02:00-02:59 happen twice, at 00:xx and 01:xx UTC.
TEST(DateTimeRepeatedHour, FirstPassIsKind3SecondPassIsKind2) {
    ScopedTz tz("Europe/Madrid");
    const std::int64_t wall = 639284922000000000;  // 2026-10-25 02:30, counted by hand
    const std::int64_t firstPass = utcTicks(2026, 10, 25, 0, 30, 0);
    const std::int64_t secondPass = utcTicks(2026, 10, 25, 1, 30, 0);

    // 00:30 UTC plus 2 hours and 01:30 UTC plus 1 hour both read 02:30, so ticks alone cannot tell
    // them apart.
    const auto a = DateTime::fromUnixTicks(firstPass);
    const auto b = DateTime::fromUnixTicks(secondPass);
    EXPECT_EQ(a.ticks(), wall);
    EXPECT_EQ(b.ticks(), wall);
    EXPECT_EQ(a.kind(), DateTime::LocalAmbiguousDst);
    EXPECT_EQ(b.kind(), DateTime::Local);
    EXPECT_TRUE(a.isLocal());
    EXPECT_TRUE(b.isLocal());
    EXPECT_EQ(a.localDay(), b.localDay());
    EXPECT_EQ(a.toLocalString(), "2026-10-25T02:30:00.0000000");

    // The kinds lead back to the right instants.
    EXPECT_EQ(a.toUnixTicks(), firstPass);
    // The kind picks the offset to take off: 2 hours for the first pass, 1 hour for this one.
    EXPECT_EQ(b.toUnixTicks(), secondPass);
    EXPECT_TRUE(DateTime::isRepeatedLocalTime(wall));

    // Just outside the repeated hour nothing is ambiguous.
    EXPECT_EQ(DateTime::fromUnixTicks(utcTicks(2026, 10, 24, 23, 59, 59)).kind(), DateTime::Local);
    // 02:00 UTC is 03:00 CET, the first instant past the repeated hour; 00:00 UTC below is 02:00
    // CEST, its very first. The end is excluded, the start included.
    EXPECT_EQ(DateTime::fromUnixTicks(utcTicks(2026, 10, 25, 2, 0, 0)).kind(), DateTime::Local);
    EXPECT_EQ(DateTime::fromUnixTicks(utcTicks(2026, 10, 25, 0, 0, 0)).kind(), DateTime::LocalAmbiguousDst);
    EXPECT_FALSE(DateTime::isRepeatedLocalTime(DateTime::fromLocal(2026, 10, 25, 3, 0, 0)->ticks()));

    // A day earlier the same wall time is plain local.
    EXPECT_EQ(a.AddDays(-1).kind(), DateTime::Local);
    // AddDays moves the wall clock, keeping 02:30, and works out the kind anew instead of copying
    // it.
    EXPECT_EQ(a.AddDays(-1).toLocalString(), "2026-10-24T02:30:00.0000000");
}

// Wall times from 02:00 up to 03:00 do not exist on this day. 01:30 UTC is already past the
// change, so it reads 03:30, and the skipped 02:30 taken at +1 leads to that same instant.
TEST(DateTimeRepeatedHour, SpringGap) {
    ScopedTz tz("Europe/Madrid");
    // 2026-03-29 02:00 CET jumps to 03:00 CEST.
    const auto d = DateTime::fromUnixTicks(utcTicks(2026, 3, 29, 1, 30, 0));
    EXPECT_EQ(d.toLocalString(), "2026-03-29T03:30:00.0000000");
    EXPECT_EQ(d.kind(), DateTime::Local);
    // A skipped wall time maps with the offset in force before the change.
    EXPECT_EQ(DateTime::fromLocal(2026, 3, 29, 2, 30, 0)->toUnixTicks(), utcTicks(2026, 3, 29, 1, 30, 0));
}

// The same split of the two passes, reached through Now() instead of a given instant.
TEST(DateTimeRepeatedHour, NowInsideRepeatedHour) {
    cumulo_test::ClockGuard guard;
    ScopedTz tz("Europe/Madrid");
    DateTime::setNowProvider([] { return utcTicks(2026, 10, 25, 0, 45, 0); });
    EXPECT_EQ(DateTime::Now().kind(), DateTime::LocalAmbiguousDst);
    DateTime::setNowProvider([] { return utcTicks(2026, 10, 25, 1, 45, 0); });
    EXPECT_EQ(DateTime::Now().kind(), DateTime::Local);
    EXPECT_EQ(DateTime::Now().toLocalString(), "2026-10-25T02:45:00.0000000");
}

}  // namespace
