// Files the game could not read are kept aside before anything is written over
// them; temporary files are never followed through a link, and what a cut-off
// save left is cleared at the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/session.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/replay/replay_state.h"
#include "game/save/codec.h"
#include "game/save/file_io.h"
#include "game/save/save_load.h"
#include "support/clock.h"
#include "support/temp_dir.h"

using namespace cumulo;
namespace fs = std::filesystem;

namespace {

class KeptAsideTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::resetProcessState();
        game().saveLoad.setDataDir(dir_);
        const std::int64_t at = cumulo_test::utcTicks(2026, 12, 22, 9, 30, 5);
        eng::DateTime::setNowProvider([at] { return at; });
    }
    void TearDown() override { app::resetProcessState(); }

    std::string path(std::string_view file) const { return dir_ + std::string(file); }
    std::string text(const std::string& full) const {
        std::ifstream in(full, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void put(std::string_view file, const std::string& bytes) const {
        std::ofstream(path(file), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool logHas(const std::string& part) const {
        for (const std::string& l : eng::Log::all())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    cumulo_test::ClockGuard clock_;
    cumulo_test::ScopedTz tz_{"UTC0"};
    GameState gameState;
    cumulo_test::TempDataDir data_;
    std::string dir_ = data_.path();
};

// Each record: refused at load, then saved; the refused bytes survive under
// the aside name, the new file holds the record, and a later save adds no copy.
TEST_F(KeptAsideTest, ARefusedRecordIsKeptAsideBeforeItsFirstSave) {
    struct Case {
        std::string_view file;
        void (SaveLoad::*load)();
        void (SaveLoad::*save)();
        std::string refused;
    };
    const std::string wrongClass(reinterpret_cast<const char*>(encode(Evaluador{}).data()),
                                 encode(Evaluador{}).size());
    const Case cases[] = {
        {SaveLoad::FileDatos, &SaveLoad::LoadDataG, &SaveLoad::SaveDataG, "a flipped byte"},
        {SaveLoad::FileFechas, &SaveLoad::LoadDataFechas, &SaveLoad::SaveDataFechas, std::string(5000, 'x')},
        {SaveLoad::FileDatos, &SaveLoad::LoadDataG, &SaveLoad::SaveDataG, wrongClass},
        {SaveLoad::FileEvaluador, &SaveLoad::LoadDataEvaluador, &SaveLoad::SaveDataEvaluador, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.refused.size()));
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        GameState fresh;  // a new launch for each case
        game().saveLoad.setDataDir(dir_);
        put(c.file, c.refused);
        eng::Log::clear();
        (game().saveLoad.*c.load)();
        ASSERT_EQ(eng::Log::all().size(), 1u);
        EXPECT_TRUE(logHas("kept aside")) << eng::Log::all()[0];

        eng::Log::clear();
        (game().saveLoad.*c.save)();
        const std::string aside = std::string(c.file.substr(1)) + ".unreadable-20261222-093005";
        EXPECT_EQ(entries(), (std::vector<std::string>{std::string(c.file.substr(1)), aside}));
        EXPECT_EQ(text(dir_ + "/" + aside), c.refused);
        ASSERT_EQ(eng::Log::all().size(), 1u);
        EXPECT_TRUE(logHas(aside)) << eng::Log::all()[0];
        (game().saveLoad.*c.load)();
        EXPECT_EQ(eng::Log::all().size(), 1u) << "the new file reads cleanly";

        (game().saveLoad.*c.save)();
        EXPECT_EQ(entries().size(), 2u) << "only the refused file goes aside";
    }
}

// A second refusal on the same second never replaces the first copy.
TEST_F(KeptAsideTest, AnEarlierCopyAsideIsNeverReplaced) {
    for (const char* bytes : {"first", "second"}) {
        put(SaveLoad::FileDatos, bytes);
        game().saveLoad.LoadDataG();
        game().saveLoad.SaveDataG();
    }
    EXPECT_EQ(text(path("/DatosG.Zandrel.unreadable-20261222-093005")), "first");
    EXPECT_EQ(text(path("/DatosG.Zandrel.unreadable-20261222-093005-2")), "second");
}

// A link in place of a record is refused, not read through, and moved aside
// (the link itself) rather than written through; its target is untouched.
TEST_F(KeptAsideTest, ALinkInPlaceOfARecordIsNeitherReadNorWrittenThrough) {
    const std::string target = dir_ + "/elsewhere";
    std::ofstream(target) << "not ours";
    fs::create_symlink(target, path(SaveLoad::FileDatos));
    game().saveLoad.datos->coin = 77;
    game().saveLoad.LoadDataG();
    EXPECT_EQ(game().saveLoad.datos->coin, 77);
    EXPECT_TRUE(logHas("a link"));
    game().saveLoad.SaveDataG();
    EXPECT_EQ(text(target), "not ours");
    EXPECT_FALSE(fs::is_symlink(path(SaveLoad::FileDatos)));
    EXPECT_TRUE(fs::is_symlink(path("/DatosG.Zandrel.unreadable-20261222-093005")));
    Datos back;
    std::string why;
    const std::string saved = text(path(SaveLoad::FileDatos));
    ASSERT_TRUE(decode(std::vector<std::uint8_t>(saved.begin(), saved.end()), back, why)) << why;
    EXPECT_EQ(back.coin, 77);
}

// A link planted at a record's temporary name used to make every later save
// of it fail; now it is unlinked (never followed) and the save goes through.
TEST_F(KeptAsideTest, ALinkAtTheTemporaryNameNeitherBlocksNorIsFollowed) {
    const std::string target = dir_ + "/elsewhere";
    std::ofstream(target) << "not ours";
    for (std::string_view file : {SaveLoad::FileDatos, SaveLoad::FileFechas}) {
        fs::create_symlink(target, path(file) + ".tmp");
        if (file == SaveLoad::FileDatos) {
            game().saveLoad.SaveDataG();
        } else {
            game().saveLoad.SaveDataFechas();
        }
        EXPECT_TRUE(fs::is_regular_file(path(file))) << file;
        EXPECT_FALSE(fs::exists(path(file) + ".tmp")) << file;
    }
    EXPECT_EQ(text(target), "not ours");
    EXPECT_EQ(game().saveLoad.failedSaves(), 0);
}

// At start every file the game owns loses its leftover temporary, a file or a
// link alike, and what a link pointed to stays.
TEST_F(KeptAsideTest, TheStartClearsEveryLeftoverTemporary) {
    const std::string target = dir_ + "/elsewhere";
    std::ofstream(target) << "not ours";
    const std::string_view owned[] = {SaveLoad::FileDatos, ReplayState::kLastFile, ReplayState::kBestFile,
                                      DailyHistory::kFile, GhostSettings::kFile};
    std::ofstream(path("/last.replay.tmp")) << "half";
    std::ofstream(path("/daily.history.tmp")) << "half";
    fs::create_symlink(target, path("/best.replay.tmp"));
    fs::create_symlink(dir_ + "/nowhere", path("/ghost.setting.tmp"));
    fs::create_directory(path("/DatosG.Zandrel.tmp"));  // not ours to remove
    game().saveLoad.clearStaleTemporaries(owned);
    EXPECT_EQ(entries(), (std::vector<std::string>{"DatosG.Zandrel.tmp", "elsewhere"}));
    EXPECT_EQ(text(target), "not ours");
}

}  // namespace
