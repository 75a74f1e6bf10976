// The daily history and the ghost switch: their own small files, read
// strictly, written atomically, never touching the three saved records.
#include "game/replay/replay_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/datetime.h"
#include "game/game_state.h"
#include "game/save/save_load.h"
#include "support/scene_fixture.h"

using namespace cumulo;

namespace {

class Diario : public ::testing::Test {
protected:
    void SetUp() override {
        game().saveLoad.setDataDir(dir.path());
        game().replay = ReplayState{};
        setDay(2026, 12, 24);
    }
    void TearDown() override {
        eng::DateTime::setNowProvider({});
        game().replay = ReplayState{};
        game().saveLoad.setDataDir("");
    }
    void setDay(int y, int m, int d) {
        auto t = eng::DateTime::fromLocal(y, m, d, 15, 0, 0)->toUnixTicks();
        std::int64_t unix = *t;
        eng::DateTime::setNowProvider([unix] { return unix; });
    }
    std::string file(const char* name) {
        std::ifstream f(dir.path() + name);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void write(const char* name, const std::string& text) { std::ofstream(dir.path() + name) << text; }
    GameState gameState;  // a fresh one for each test
    DailyHistory& history() { return replayState().dailyHistory; }
    GhostSettings& ghost() { return replayState().ghostSettings; }
    cumulo_test::TempDataDir dir;
};

TEST_F(Diario, TheSeedIsTheDatesAlone) {
    EXPECT_EQ(DailyHistory::todaysSeed(), DailyHistory::seedOf(2026, 12, 24));
    setDay(2026, 12, 25);
    EXPECT_EQ(DailyHistory::todaysSeed(), DailyHistory::seedOf(2026, 12, 25));
    EXPECT_NE(DailyHistory::seedOf(2026, 12, 24), DailyHistory::seedOf(2026, 12, 25));
    EXPECT_NE(DailyHistory::seedOf(2026, 1, 2), DailyHistory::seedOf(2026, 2, 1));
}

TEST_F(Diario, KeepsEachDaysBestAndTheStreak) {
    history().record(120);
    history().record(80);  // not better: today's best stays
    EXPECT_EQ(history().todaysBest(), 120);
    EXPECT_EQ(history().streak(), 1);
    setDay(2026, 12, 25);
    EXPECT_EQ(history().todaysBest(), 0);
    EXPECT_EQ(history().streak(), 1) << "today still to play: yesterday's streak holds";
    history().record(300);
    EXPECT_EQ(history().streak(), 2);
    setDay(2026, 12, 27);  // a day missed
    EXPECT_EQ(history().streak(), 0);
    history().record(5);
    EXPECT_EQ(history().streak(), 1);
    EXPECT_EQ(file(DailyHistory::kFile), "2026-12-24 120\n2026-12-25 300\n2026-12-27 5\n");
    // What is on disk is what the next launch reads.
    game().replay = ReplayState{};
    EXPECT_EQ(history().todaysBest(), 5);
    EXPECT_EQ(history().days().size(), 3u);
    // None of the three saved records was written.
    EXPECT_FALSE(dir.has("DatosG.Zandrel"));
    EXPECT_FALSE(dir.has("DatosFechas.Zandrel"));
    EXPECT_FALSE(dir.has("Evaluador.Zandrel"));
}

TEST_F(Diario, AtMostThirtyDaysAreKeptTheOldestGoingFirst) {
    for (int d = 1; d <= 31; ++d) {
        setDay(2026, 1, d);
        history().record(d);
    }
    setDay(2026, 2, 15);
    history().record(7);
    const auto& days = history().days();
    ASSERT_EQ(days.size(), DailyHistory::kDays);
    EXPECT_EQ(days.front().day, 3);
    EXPECT_EQ(days.back().best, 7);
}

// Each line on its own: the good ones are kept, the others dropped with the
// first one's reason; `clean` tells whether the file could be kept as it is.
TEST_F(Diario, TheFileIsReadLineByLine) {
    struct Case {
        const char* text;
        bool clean;
        std::vector<std::int32_t> kept;
    };
    const Case cases[] = {
        {"", true, {}},
        {"2026-12-24 120\n", true, {120}},
        {"2026-12-23 1\n2026-12-24 2147483647\n", true, {1, 2147483647}},
        {"2026-12-24 120", true, {120}},                     // no end of line
        {"2026-12-23 1\r\n2026-12-24 2\r\n", true, {1, 2}},  // CRLF
        {"2026-12-23 1\r\n2026-12-24 2", true, {1, 2}},
        {"2026-12-24  120\n", false, {}},  // two spaces
        {"2026-12-22 5\n2026-12-24 -5\n2026-12-23 6\n", false, {5, 6}},
        {"2026-12-24 2147483648\n2026-12-25 1\n", false, {1}},  // beyond 32 bits
        {"2026-02-30 1\n2026-03-01 2\n", false, {2}},           // no such date
        {"2026-12-24 1\n2026-12-24 2\n", false, {2}},           // one day twice: its best
        {"2026-12-25 1\n2026-12-24 2\n", false, {2, 1}},        // out of order: sorted
        {"garbage\n2026-12-24 9\n26-12-24 1\n2026-12-24 12a\n", false, {9}},
    };
    for (const Case& c : cases) {
        std::vector<DailyHistory::Day> out;
        std::string why;
        EXPECT_EQ(DailyHistory::parse(c.text, out, why), c.clean) << '"' << c.text << "\" " << why;
        std::vector<std::int32_t> kept;
        for (const auto& d : out) kept.push_back(d.best);
        EXPECT_EQ(kept, c.kept) << c.text;
        EXPECT_EQ(why.empty(), c.clean) << c.text;
    }
    std::string many;
    for (int d = 1; d <= 31; ++d)
        many += "2026-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + " " + std::to_string(d) + "\n";
    std::vector<DailyHistory::Day> out;
    std::string why;
    EXPECT_FALSE(DailyHistory::parse(many, out, why));
    ASSERT_EQ(out.size(), DailyHistory::kDays);
    EXPECT_EQ(out.front().best, 2) << "the newest thirty";
}

// One bad line used to cost the whole streak. The good lines stay, and the
// file as it was is kept aside at the next write.
TEST_F(Diario, ABadLineCostsOnlyItselfAndTheOriginalIsKeptAside) {
    const std::string original = "2026-12-22 10\r\n2026-12-23 oops\r\n2026-12-23 20\r\n";
    write(DailyHistory::kFile, original);
    EXPECT_EQ(history().streak(), 2) << "today still to play";
    history().record(42);
    EXPECT_EQ(file(DailyHistory::kFile), "2026-12-22 10\n2026-12-23 20\n2026-12-24 42\n");
    EXPECT_EQ(history().streak(), 3);
    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("daily.history.unreadable-")) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);

    // A clean file (no final newline is fine) goes aside never.
    game().replay = ReplayState{};
    write(DailyHistory::kFile, "2026-12-23 20\n2026-12-24 42");
    history().record(50);
    int copies = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        copies += e.path().filename().string().starts_with("daily.history.unreadable-");
    EXPECT_EQ(copies, 1);
}

// The clock moves, the days stay: back by a day or a year, ahead to 2035 and
// back, each launch reading what the one before wrote.
TEST_F(Diario, AClockThatMovesNeverCostsADay) {
    for (int d = 20; d <= 24; ++d) {
        setDay(2026, 12, d);
        history().record(d);
    }
    const std::string five = file(DailyHistory::kFile);
    struct Step {
        int y, m, d;
        int streak;  // as the daily card shows it that day
    };
    const Step steps[] = {{2026, 12, 23, 4}, {2025, 12, 24, 0}, {2035, 1, 1, 0}, {2026, 12, 24, 5}};
    for (const Step& st : steps) {
        SCOPED_TRACE(std::to_string(st.y) + "-" + std::to_string(st.m) + "-" + std::to_string(st.d));
        game().replay = ReplayState{};  // a new launch
        setDay(st.y, st.m, st.d);
        EXPECT_EQ(history().streak(), st.streak);
        EXPECT_EQ(history().days().size(), 5u) << "nothing dropped by looking";
    }
    // Playing on a day set back keeps the later days, ignored until they come.
    game().replay = ReplayState{};
    setDay(2026, 12, 22);
    history().record(1);
    EXPECT_EQ(file(DailyHistory::kFile), five) << "22 had 22, a better best than 1";
    setDay(2025, 6, 1);
    history().record(3);
    EXPECT_EQ(file(DailyHistory::kFile), "2025-06-01 3\n" + five);
    setDay(2035, 1, 1);
    history().record(4);
    game().replay = ReplayState{};
    setDay(2026, 12, 24);
    EXPECT_EQ(history().todaysBest(), 24);
    EXPECT_EQ(history().streak(), 5);
    EXPECT_EQ(history().days().size(), 7u);
}

// A daily run belongs to the day it was seeded for, though it ends after midnight.
TEST_F(Diario, ARunAcrossMidnightCountsForTheDayItStarted) {
    auto at = [](int d, int h, int mi) {
        return *eng::DateTime::fromLocal(2026, 10, d, h, mi, 0)->toUnixTicks();
    };
    std::int64_t now = at(25, 23, 58);
    eng::DateTime::setNowProvider([&now] { return now; });
    EXPECT_EQ(history().startRun(), DailyHistory::seedOf(2026, 10, 25));
    now = at(26, 0, 3);
    history().record(1166);
    EXPECT_EQ(file(DailyHistory::kFile), "2026-10-25 1166\n");
    history().record(5);  // no start seen: today
    EXPECT_EQ(file(DailyHistory::kFile), "2026-10-25 1166\n2026-10-26 5\n");
}

TEST_F(Diario, TheGhostSwitchHasItsOwnFile) {
    EXPECT_TRUE(ghost().enabled()) << "on by default";
    ghost().set(false);
    EXPECT_EQ(file(GhostSettings::kFile), "0\n");
    game().replay = ReplayState{};
    EXPECT_FALSE(ghost().enabled()) << "read back at the next launch";
    write(GhostSettings::kFile, "maybe\n");
    game().replay = ReplayState{};
    EXPECT_TRUE(ghost().enabled()) << "a broken file falls back to the default";
    EXPECT_FALSE(dir.has("Evaluador.Zandrel"));
}

TEST_F(Diario, NothingIsWrittenWhileAReplayPlays) {
    game().saveLoad.congelado = true;
    history().record(99);
    ghost().set(false);
    game().saveLoad.congelado = false;
    EXPECT_FALSE(dir.has("daily.history"));
    EXPECT_FALSE(dir.has("ghost.setting"));
}

}  // namespace
