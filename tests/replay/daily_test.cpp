// The daily history and the ghost switch: their own small files, read
// strictly, written atomically, never touching the three saved records.
#include "game/replay/replay_state.h"

#include <gtest/gtest.h>

#include <fstream>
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

TEST_F(Diario, OnlyTheLastThirtyDaysAreKept) {
    for (int d = 1; d <= 31; ++d) {
        setDay(2026, 1, d);
        history().record(d);
    }
    setDay(2026, 2, 15);
    history().record(7);
    const auto& days = history().days();
    ASSERT_FALSE(days.empty());
    EXPECT_LE(days.size(), DailyHistory::kDays);
    EXPECT_GE(days.front().dayNumber, days.back().dayNumber - 29);
    EXPECT_EQ(days.back().best, 7);
}

TEST_F(Diario, TheFileIsReadStrictly) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"", true},
        {"2026-12-24 120\n", true},
        {"2026-12-23 1\n2026-12-24 2147483647\n", true},
        {"2026-12-24 120", false},     // no end of line
        {"2026-12-24  120\n", false},  // two spaces
        {"2026-12-24 -5\n", false},
        {"2026-12-24 2147483648\n", false},       // beyond 32 bits
        {"2026-02-30 1\n", false},                // no such date
        {"2026-12-24 1\n2026-12-24 2\n", false},  // one day twice
        {"2026-12-25 1\n2026-12-24 2\n", false},  // out of order
        {"26-12-24 1\n", false},
        {"2026-12-24 12a\n", false},
        {"2026-12-24 1\r\n", false},
    };
    for (const Case& c : cases) {
        std::vector<DailyHistory::Day> out;
        std::string why;
        EXPECT_EQ(DailyHistory::parse(c.text, out, why), c.ok) << '"' << c.text << "\" " << why;
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
        }
    }
    std::string many;
    for (int d = 1; d <= 31; ++d)
        many += "2026-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + " 1\n";
    std::vector<DailyHistory::Day> out;
    std::string why;
    EXPECT_FALSE(DailyHistory::parse(many, out, why));
}

TEST_F(Diario, ABrokenHistoryIsIgnoredAndRewrittenAtTheNextRun) {
    write(DailyHistory::kFile, "garbage\n");
    EXPECT_EQ(history().todaysBest(), 0);
    history().record(42);
    EXPECT_EQ(file(DailyHistory::kFile), "2026-12-24 42\n");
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
