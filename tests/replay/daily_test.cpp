// The daily history and the ghost switch: their own small files, read
// strictly, written atomically, never touching the three saved records.
#include "game/replay/daily.h"
#include "game/replay/ghost_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/datetime.h"
#include "game/save/save_load.h"
#include "support/scene_fixture.h"

using namespace cumulo;

namespace {

class Diario : public ::testing::Test {
protected:
    void SetUp() override {
        SaveLoad::setDataDir(dir.path());
        DailyHistory::RestoreInitial();
        GhostSettings::RestoreInitial();
        setDay(2026, 12, 24);
    }
    void TearDown() override {
        eng::DateTime::setNowProvider({});
        DailyHistory::RestoreInitial();
        GhostSettings::RestoreInitial();
        SaveLoad::setDataDir("");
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
    cumulo_test::TempDataDir dir;
};

TEST_F(Diario, TheSeedIsTheDatesAlone) {
    EXPECT_EQ(DailyHistory::SemillaDeHoy(), DailyHistory::SemillaDe(2026, 12, 24));
    setDay(2026, 12, 25);
    EXPECT_EQ(DailyHistory::SemillaDeHoy(), DailyHistory::SemillaDe(2026, 12, 25));
    EXPECT_NE(DailyHistory::SemillaDe(2026, 12, 24), DailyHistory::SemillaDe(2026, 12, 25));
    EXPECT_NE(DailyHistory::SemillaDe(2026, 1, 2), DailyHistory::SemillaDe(2026, 2, 1));
}

TEST_F(Diario, KeepsEachDaysBestAndTheStreak) {
    DailyHistory::Registrar(120);
    DailyHistory::Registrar(80);  // not better: today's best stays
    EXPECT_EQ(DailyHistory::MejorDeHoy(), 120);
    EXPECT_EQ(DailyHistory::Racha(), 1);
    setDay(2026, 12, 25);
    EXPECT_EQ(DailyHistory::MejorDeHoy(), 0);
    EXPECT_EQ(DailyHistory::Racha(), 1) << "today still to play: yesterday's streak holds";
    DailyHistory::Registrar(300);
    EXPECT_EQ(DailyHistory::Racha(), 2);
    setDay(2026, 12, 27);  // a day missed
    EXPECT_EQ(DailyHistory::Racha(), 0);
    DailyHistory::Registrar(5);
    EXPECT_EQ(DailyHistory::Racha(), 1);
    EXPECT_EQ(file(DailyHistory::kArchivo), "2026-12-24 120\n2026-12-25 300\n2026-12-27 5\n");
    // What is on disk is what the next launch reads.
    DailyHistory::RestoreInitial();
    EXPECT_EQ(DailyHistory::MejorDeHoy(), 5);
    EXPECT_EQ(DailyHistory::dias().size(), 3u);
    // None of the three saved records was written.
    EXPECT_FALSE(dir.has("DatosG.Zandrel"));
    EXPECT_FALSE(dir.has("DatosFechas.Zandrel"));
    EXPECT_FALSE(dir.has("Evaluador.Zandrel"));
}

TEST_F(Diario, OnlyTheLastThirtyDaysAreKept) {
    for (int d = 1; d <= 31; ++d) {
        setDay(2026, 1, d);
        DailyHistory::Registrar(d);
    }
    setDay(2026, 2, 15);
    DailyHistory::Registrar(7);
    const auto& dias = DailyHistory::dias();
    ASSERT_FALSE(dias.empty());
    EXPECT_LE(dias.size(), DailyHistory::kDias);
    EXPECT_GE(dias.front().dayNumber, dias.back().dayNumber - 29);
    EXPECT_EQ(dias.back().best, 7);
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
        EXPECT_EQ(DailyHistory::Leer(c.text, out, why), c.ok) << '"' << c.text << "\" " << why;
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
        }
    }
    std::string many;
    for (int d = 1; d <= 31; ++d)
        many += "2026-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + " 1\n";
    std::vector<DailyHistory::Day> out;
    std::string why;
    EXPECT_FALSE(DailyHistory::Leer(many, out, why));
}

TEST_F(Diario, ABrokenHistoryIsIgnoredAndRewrittenAtTheNextRun) {
    write(DailyHistory::kArchivo, "garbage\n");
    EXPECT_EQ(DailyHistory::MejorDeHoy(), 0);
    DailyHistory::Registrar(42);
    EXPECT_EQ(file(DailyHistory::kArchivo), "2026-12-24 42\n");
}

TEST_F(Diario, TheGhostSwitchHasItsOwnFile) {
    EXPECT_TRUE(GhostSettings::activo()) << "on by default";
    GhostSettings::Cambiar(false);
    EXPECT_EQ(file(GhostSettings::kArchivo), "0\n");
    GhostSettings::RestoreInitial();
    EXPECT_FALSE(GhostSettings::activo()) << "read back at the next launch";
    write(GhostSettings::kArchivo, "maybe\n");
    GhostSettings::RestoreInitial();
    EXPECT_TRUE(GhostSettings::activo()) << "a broken file falls back to the default";
    EXPECT_FALSE(dir.has("Evaluador.Zandrel"));
}

TEST_F(Diario, NothingIsWrittenWhileAReplayPlays) {
    SaveLoad::congelado = true;
    DailyHistory::Registrar(99);
    GhostSettings::Cambiar(false);
    SaveLoad::congelado = false;
    EXPECT_FALSE(dir.has("daily.history"));
    EXPECT_FALSE(dir.has("ghost.setting"));
}

}  // namespace
