// Save paths that outside hands can make odd: names that are not UTF-8,
// a FIFO in place of a file, the leftovers of a save cut off by a kill.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/session.h"
#include "engine/log.h"
#include "engine/utf8.h"
#include "game/game_state.h"
#include "game/save/dump.h"
#include "game/save/save_load.h"
#include "support/temp_dir.h"

using namespace cumulo;
namespace fs = std::filesystem;

namespace {

class OutsideInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::resetProcessState();
        game().saveLoad.setDataDir(root_);
    }
    void TearDown() override { app::resetProcessState(); }
    GameState gameState;  // a fresh one for each test
    cumulo_test::TempDataDir folder_;
    std::string root_ = folder_.path();
};

// The log feeds the state JSON; a path that is not UTF-8 must not make it throw.
TEST_F(OutsideInputTest, ANameThatIsNotUtf8StaysPrintable) {
    const std::string dir = root_ + "/caf\xe9-\xff";  // Latin-1 bytes
    ASSERT_TRUE(fs::create_directory(dir));
    ASSERT_TRUE(fs::create_directory(dir + "/DatosG.Zandrel"));  // refused: a directory
    game().saveLoad.setDataDir(dir);
    game().saveLoad.datos->coin = 77;
    game().saveLoad.LoadDataG();
    EXPECT_EQ(game().saveLoad.datos->coin, 77);
    ASSERT_EQ(eng::Log::all().size(), 1u);
    EXPECT_TRUE(eng::isValidUtf8(eng::Log::all()[0]));
    EXPECT_NO_THROW((void)nlohmann::json(eng::Log::all()).dump());

    std::ostringstream out, err;
    EXPECT_EQ(dumpSaveFile(dir + "/DatosG.Zandrel", out, err), 1);
    EXPECT_TRUE(eng::isValidUtf8(err.str())) << err.str();
    EXPECT_NE(err.str().find("not a regular file"), std::string::npos) << err.str();
}

// open() on a FIFO blocks until a writer comes; the reader must not wait.
TEST_F(OutsideInputTest, AFifoAtASavePathIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((root_ + "/DatosG.Zandrel").c_str(), 0600), 0);
    game().saveLoad.datos->coin = 12;
    game().saveLoad.LoadDataG();
    EXPECT_EQ(game().saveLoad.datos->coin, 12);
    ASSERT_EQ(eng::Log::all().size(), 1u);
    EXPECT_NE(eng::Log::all()[0].find("not a regular file"), std::string::npos) << eng::Log::all()[0];
}

// A kill between the write and the rename leaves "<file>.tmp"; the next load
// removes it, and a link at that name too, but never what the link points to.
TEST_F(OutsideInputTest, ALoadRemovesAStaleTemporaryFileOrLinkButNotItsTarget) {
    const std::string file = root_ + "/DatosFechas.Zandrel";
    std::ofstream(file + ".tmp") << "half a save";
    game().saveLoad.LoadDataFechas();
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_TRUE(eng::Log::all().empty());

    const std::string target = root_ + "/keep.me";
    std::ofstream(target) << "not ours";
    fs::create_symlink(target, file + ".tmp");
    game().saveLoad.LoadDataFechas();
    EXPECT_FALSE(fs::is_symlink(file + ".tmp"));
    EXPECT_TRUE(fs::exists(target));
}

}  // namespace
