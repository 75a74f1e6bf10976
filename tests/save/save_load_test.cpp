/*
 * Runs the save and load calls of SaveLoad against real files in a temporary directory, one for
 * each test. The usual path is to change a record in memory, save it, reset or alter the memory,
 * load, and compare. The other tests block a step, by way of damaged files, directories in place
 * of files or missing permissions, and check that the record or the old file survives and that the
 * log tells of it. Records are built at their first use and take their dates from the clock, so
 * tests that care about dates install their own clock before touching them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/session.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/save/codec.h"
#include "game/save/save_load.h"
#include "support/clock.h"
#include "support/temp_dir.h"

using namespace cumulo;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Member order matters here: dir_ is initialised from data_, so data_ has to be declared first.
// Both exist before SetUp runs, which is why it can already use dir_.
class SaveLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::resetProcessState();
        game().saveLoad.setDataDir(dir_);
    }
    void TearDown() override { app::resetProcessState(); }

    // Plain joining adds no separator, so callers pass names that begin with a slash.
    std::string path(std::string_view file) const { return dir_ + std::string(file); }
    Bytes readFile(std::string_view file) const {
        // A file that cannot be opened yields an empty vector, not an error, so comparing with
        // known bytes also proves that the file exists.
        std::ifstream in(path(file), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void writeFile(std::string_view file, const Bytes& b) const {
        // Writes straight to the final name, without going through SaveLoad. Leaving the function
        // closes the stream, so the bytes are in place before the load that follows.
        std::ofstream out(path(file), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::vector<std::string> dirEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        // Directory iteration has no fixed order. The list also holds subdirectories and temporary
        // files, so comparing it with exact names shows up leftovers.
        std::sort(names.begin(), names.end());
        return names;
    }

    GameState gameState;  // a fresh one for each test
    cumulo_test::TempDataDir data_;
    std::string dir_ = data_.path();
};

// Each field differs from the defaults that the first test spells out, so a load that misses a
// field cannot pass unseen.
const Datos kOddDatos{4321, 98765, 0, -3, 2, true, true};
const Evaluador kOddEvaluador{17, true, 4, false, true};

TEST_F(SaveLoadTest, FirstStartWithoutFilesKeepsTheDefaults) {
    // Puts the system clock back at the end of the test, also when an ASSERT leaves early; the
    // provider refers to a local variable and must not outlive the test.
    cumulo_test::ClockGuard guard;
    const std::int64_t start = cumulo_test::utcTicks(2026, 12, 22, 9, 30, 0);
    // Has to be in place before the first load, since the records are built then and each default
    // date is the clock's time less one day.
    eng::DateTime::setNowProvider([&] { return start; });
    cumulo_test::ScopedTz tz("UTC0");

    game().saveLoad.LoadDataG();
    game().saveLoad.LoadDataFechas();
    game().saveLoad.LoadDataEvaluador();
    EXPECT_EQ(*game().saveLoad.datos, (Datos{0, 1000, 5, 5, 1, false, false}));
    EXPECT_EQ(*game().saveLoad.evaluador, (Evaluador{0, false, 0, true, true}));
    for (auto d : {game().saveLoad.fechasActividad->facebook, game().saveLoad.fechasActividad->youtube,
                   game().saveLoad.fechasActividad->corazonByVideo}) {
        EXPECT_EQ(d.toLocalString(), "2026-12-21T09:30:00.0000000");
        EXPECT_EQ(d.kind(), eng::DateTime::Local);
    }
    EXPECT_TRUE(eng::Log::all().empty());
    EXPECT_TRUE(dirEntries().empty());  // loads never create files
}

TEST_F(SaveLoadTest, FreshRecordsComeFromTheHoldersFirstUse) {
    cumulo_test::ClockGuard guard;
    cumulo_test::ScopedTz tz("UTC0");
    std::int64_t clock = cumulo_test::utcTicks(2026, 5, 1, 12, 0, 0);
    int readings = 0;
    eng::DateTime::setNowProvider([&] {
        ++readings;
        // Returns the current value and then advances it, so three readings give t, t + 1 and t +
        // 2. The order of the fields can be told from their ticks.
        return clock++;  // each reading one tick later
    });
    // These 1000 ticks, 100 microseconds, turn up in the expected dates below. Had the records
    // been built earlier, the dates would lack them.
    clock += 1000;  // time passes before anybody touches the holder
    EXPECT_EQ(readings, 0);
    EXPECT_EQ(game().saveLoad.datos->coin, 1000);  // any first use builds all three
    EXPECT_EQ(readings, 3);
    const auto& f = *game().saveLoad.fechasActividad;
    // utcTicks counts from 1970, while ticks() counts from the start of the calendar, hence the
    // added epoch. The time zone is UTC, so local and UTC ticks are equal.
    const std::int64_t dayAgo =
        eng::DateTime::UnixEpochTicks + cumulo_test::utcTicks(2026, 4, 30, 12, 0, 0) + 1000;
    // One clock reading per field, in declaration order.
    EXPECT_EQ(f.facebook.ticks(), dayAgo);
    EXPECT_EQ(f.youtube.ticks(), dayAgo + 1);
    EXPECT_EQ(f.corazonByVideo.ticks(), dayAgo + 2);
    EXPECT_EQ(readings, 3);
}

TEST_F(SaveLoadTest, SaveThenLoadGivesBackEveryField) {
    cumulo_test::ScopedTz tz("Europe/Madrid");
    // Madrid turns its clocks back at 01:00 UTC on this day. 00:30 UTC is 02:30 in summer time and
    // 01:30 UTC is 02:30 again in winter time, so the first two dates have equal ticks and differ
    // only in their kind. The third adds 0.1234567 seconds to 09:30, which would reveal any
    // rounding of ticks.
    const FechasActividad dates{
        eng::DateTime::fromUnixTicks(cumulo_test::utcTicks(2026, 10, 25, 0, 30, 0)),  // kind 3
        eng::DateTime::fromUnixTicks(cumulo_test::utcTicks(2026, 10, 25, 1, 30, 0)),  // kind 2
        eng::DateTime::fromTicks(639335286001234567, eng::DateTime::Local),
    };
    // Makes sure the time zone took effect; otherwise the repeated hour would not be tested at
    // all.
    ASSERT_EQ(dates.facebook.kind(), 3);

    *game().saveLoad.datos = kOddDatos;
    *game().saveLoad.fechasActividad = dates;
    *game().saveLoad.evaluador = kOddEvaluador;
    game().saveLoad.SaveDataG();
    game().saveLoad.SaveDataFechas();
    game().saveLoad.SaveDataEvaluador();
    EXPECT_EQ(dirEntries(),
              (std::vector<std::string>{"DatosFechas.Zandrel", "DatosG.Zandrel", "Evaluador.Zandrel"}));
    EXPECT_EQ(fs::file_size(path("/DatosG.Zandrel")), 212u);
    EXPECT_EQ(fs::file_size(path("/DatosFechas.Zandrel")), 185u);
    EXPECT_EQ(fs::file_size(path("/Evaluador.Zandrel")), 187u);

    // Drops the values held in memory, so that what is compared below can only come from the
    // files.
    game().saveLoad.ResetRecords();
    game().saveLoad.LoadDataG();
    game().saveLoad.LoadDataFechas();
    game().saveLoad.LoadDataEvaluador();
    EXPECT_EQ(*game().saveLoad.datos, kOddDatos);
    EXPECT_EQ(*game().saveLoad.fechasActividad, dates);
    EXPECT_EQ(*game().saveLoad.evaluador, kOddEvaluador);
    // The date in the repeated hour reads back as a local time of that day.
    const auto d = game().saveLoad.fechasActividad->facebook;
    EXPECT_EQ(d.kind(), eng::DateTime::LocalAmbiguousDst);
    EXPECT_TRUE(d.isLocal());
    EXPECT_EQ(d.toLocalString(), "2026-10-25T02:30:00.0000000");
    EXPECT_EQ(d.localDay(), eng::DateTime::fromLocal(2026, 10, 25, 0, 0, 0)->localDay());
    EXPECT_TRUE(eng::Log::all().empty());
}

TEST_F(SaveLoadTest, PathIsTheDirectoryFollowedByTheFileName) {
    EXPECT_EQ(game().saveLoad.dataDir(), dir_);
    EXPECT_EQ(game().saveLoad.pathOf(SaveLoad::FileDatos), dir_ + "/DatosG.Zandrel");
    EXPECT_EQ(game().saveLoad.pathOf(SaveLoad::FileFechas), dir_ + "/DatosFechas.Zandrel");
    EXPECT_EQ(game().saveLoad.pathOf(SaveLoad::FileEvaluador), dir_ + "/Evaluador.Zandrel");
}

TEST_F(SaveLoadTest, ASaveOverwritesTheWholeFile) {
    game().saveLoad.datos->coin = 5;
    game().saveLoad.SaveDataG();
    game().saveLoad.datos->coin = 6;
    game().saveLoad.SaveDataG();
    Datos expected;
    expected.coin = 6;
    EXPECT_EQ(readFile("/DatosG.Zandrel"), encode(expected));
    EXPECT_EQ(dirEntries(), std::vector<std::string>{"DatosG.Zandrel"});  // no temporary left
}

// Every way a file can be refused leaves the record as it was, with one log
// line that names the file and the reason.
TEST_F(SaveLoadTest, RefusedFilesKeepTheRecordAndLogOnce) {
    const Bytes good = encode(Datos{});
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    // Makes 212 cases, from 0 to 211 bytes. The one with 0 bytes matters: an empty file is refused
    // and logged, whereas a file that is not there counts as a first start and logs nothing.
    for (std::size_t n = 0; n < good.size(); ++n)
        cases.push_back({"cut", Bytes(good.begin(), good.begin() + static_cast<long>(n)), "truncated"});
    Bytes otherName = good;
    // Offset 98 is the length byte of the class name, so the next byte is its first letter.
    otherName[98 + 1] = 'X';
    cases.push_back({"another class name", otherName, "class 'Xatos'"});
    cases.push_back({"another record", encode(Evaluador{}), "class 'Evaluador'"});
    Bytes otherType = good;
    // The member types start at 178, so 180 belongs to the third member, corazon.
    otherType[180] = 13;
    cases.push_back({"changed member type", otherType, "'corazon' has type 13"});
    Bytes badRecord = good;
    badRecord[93] = 0x2A;
    cases.push_back({"bad record type", badRecord, "unknown record type 42"});
    // Zeros would not pass as a stream either. Expecting the message about size means that the
    // size check has to speak first.
    cases.push_back({"too large", Bytes(5000, 0), "larger than"});

    for (const Case& c : cases) {
        // The byte count tells the many cases named "cut" apart when one fails.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bytes.size()));
        *game().saveLoad.datos = kOddDatos;
        writeFile("/DatosG.Zandrel", c.bytes);
        // Emptied for each case, because exactly one line is expected from each load.
        eng::Log::clear();
        game().saveLoad.LoadDataG();
        EXPECT_EQ(*game().saveLoad.datos, kOddDatos);
        ASSERT_EQ(eng::Log::all().size(), 1u);
        const std::string& line = eng::Log::all()[0];
        EXPECT_NE(line.find(path("/DatosG.Zandrel")), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

TEST_F(SaveLoadTest, UnreadablePathKeepsTheRecord) {
    fs::create_directory(path("/Evaluador.Zandrel"));  // a directory where the file should be
    *game().saveLoad.evaluador = kOddEvaluador;
    game().saveLoad.LoadDataEvaluador();
    EXPECT_EQ(*game().saveLoad.evaluador, kOddEvaluador);
    ASSERT_EQ(eng::Log::all().size(), 1u);
    EXPECT_NE(eng::Log::all()[0].find("Evaluador.Zandrel"), std::string::npos);
}

TEST_F(SaveLoadTest, FailedSaveLogsAndKeepsTheOldFile) {
    game().saveLoad.SaveDataG();
    const Bytes old = readFile("/DatosG.Zandrel");
    // Block the temporary file's name so the new file cannot be written.
    fs::create_directory(path("/DatosG.Zandrel.tmp"));
    game().saveLoad.datos->coin = 1;
    game().saveLoad.SaveDataG();
    // The old bytes survive because a save writes to the temporary name first and replaces the
    // real file only afterwards.
    EXPECT_EQ(readFile("/DatosG.Zandrel"), old);
    EXPECT_EQ(game().saveLoad.datos->coin, 1);  // the record in memory is not touched
    ASSERT_EQ(eng::Log::all().size(), 1u);
    EXPECT_NE(eng::Log::all()[0].find(path("/DatosG.Zandrel")), std::string::npos);
    EXPECT_NE(eng::Log::all()[0].find("not saved"), std::string::npos);
}

TEST_F(SaveLoadTest, UnwritableDirectoryLogsAndLeavesNothingBehind) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    game().saveLoad.SaveDataEvaluador();
    const Bytes old = readFile("/Evaluador.Zandrel");
    // Without write permission on the directory no entry can be created in it, so the temporary
    // file fails at once. Keep ASSERTs out of the lines up to the second chmod: an early return
    // would leave the directory locked.
    ASSERT_EQ(::chmod(dir_.c_str(), 0500), 0);
    game().saveLoad.evaluador->acciones = 9;
    game().saveLoad.SaveDataEvaluador();
    ::chmod(dir_.c_str(), 0700);
    EXPECT_EQ(readFile("/Evaluador.Zandrel"), old);
    EXPECT_EQ(eng::Log::all().size(), 1u);
    EXPECT_EQ(dirEntries(), std::vector<std::string>{"Evaluador.Zandrel"});
}

TEST_F(SaveLoadTest, MissingDirectoryLogsOnceAndReturns) {
    game().saveLoad.setDataDir(dir_ + "/gone");
    game().saveLoad.SaveDataFechas();
    EXPECT_EQ(eng::Log::all().size(), 1u);
    // A save does not create the directory it lacks; it only logs.
    EXPECT_FALSE(fs::exists(dir_ + "/gone"));
    eng::Log::clear();
    game().saveLoad.LoadDataFechas();  // nothing there: a first start, not a failure
    EXPECT_TRUE(eng::Log::all().empty());
}

TEST_F(SaveLoadTest, NoDataDirectoryNeverWritesToTheRoot) {
    game().saveLoad.setDataDir("");
    game().saveLoad.datos->coin = 3;
    game().saveLoad.SaveDataG();
    ASSERT_EQ(eng::Log::all().size(), 1u);
    EXPECT_NE(eng::Log::all()[0].find("no data directory"), std::string::npos);
    game().saveLoad.LoadDataG();
    EXPECT_EQ(game().saveLoad.datos->coin, 3);
}

TEST_F(SaveLoadTest, ALoadReplacesOnlyItsOwnRecord) {
    *game().saveLoad.datos = kOddDatos;
    game().saveLoad.SaveDataG();
    *game().saveLoad.datos = Datos{};
    // Changed in memory and never saved. If loading Datos also reset or reloaded the other
    // records, this 5 would fall back to the default 0.
    game().saveLoad.evaluador->acciones = 5;
    game().saveLoad.LoadDataG();
    EXPECT_EQ(*game().saveLoad.datos, kOddDatos);
    EXPECT_EQ(game().saveLoad.evaluador->acciones, 5);
}

}  // namespace
