// A failed save is told to the player once, and every later save point tries
// again. A folder at the temporary file's name fails a write even for root.
#include "game/save/save_notice.h"

#include <filesystem>

#include "game/game_state.h"
#include "rewards/rewards_fixture.h"

namespace rewards_test {
namespace {

using cumulo::game;

class SaveNoticeTest : public RewardsTest {
protected:
    std::string file(std::string_view name) const { return game().saveLoad.pathOf(name); }
};

TEST_F(SaveNoticeTest, TheFirstFailedSaveShowsTheNoticeOnceAndTheNextSaveTriesAgain) {
    int built = 0;
    eng::GameObject* holder = make("Canvas");
    holder->addWith<cumulo::SaveFailedNotice>([&](cumulo::SaveFailedNotice& n) {
        n.build = [&] {
            ++built;
            return make("AvisoNoGuardado", holder);
        };
    });
    game().saveLoad.SaveDataG();
    frame();
    EXPECT_EQ(built, 0) << "nothing to tell while saves work";

    std::filesystem::create_directory(file(cumulo::SaveLoad::FileDatos) + ".tmp");
    game().saveLoad.datos->coin = 5;
    game().saveLoad.SaveDataG();
    frame();
    ASSERT_EQ(built, 1);
    eng::GameObject* notice = engine.scene().findAnyByName("AvisoNoGuardado");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeSelf());
    engine.time().timeScale = 0;  // a paused game still lets it go
    for (int i = 0; i < 5 * 60; ++i) frame();
    EXPECT_FALSE(notice->activeSelf());

    game().saveLoad.SaveDataG();  // fails again: told once a session
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(game().saveLoad.failedSaves(), 2);

    std::filesystem::remove(file(cumulo::SaveLoad::FileDatos) + ".tmp");
    game().saveLoad.SaveDataG();
    EXPECT_EQ(game().saveLoad.failedSaves(), 2) << "the next save point wrote the file";
    cumulo::SaveLoad fresh;
    fresh.setDataDir(game().saveLoad.dataDir());
    fresh.LoadDataG();
    EXPECT_EQ(fresh.datos->coin, 5);
}

}  // namespace
}  // namespace rewards_test
