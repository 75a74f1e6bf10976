// A hazard contact, the death menu's countdown in real time, and the
// game-over step that banks the run.
#include "death_scene.h"

#include "game/game_state.h"

namespace {

using cumulo::game;

class PerderTest : public cumulo_test::DeathSceneTest {};

TEST_F(PerderTest, AHazardKillsAndTheMenuComesTwoSecondsLater) {
    player->setPosition({1.9f, 30, 0});
    step();
    eng::GameObject* h = hazard(player->position(), "Malo", world);
    eng::ObjRef hRef(h);
    step();
    EXPECT_FALSE(hRef) << "the hazard is destroyed";
    EXPECT_FALSE(player->activeSelf());
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(game().partidaActual.conVida);
    EXPECT_TRUE(game().partidaActual.jugando) << "suspended, not over";
    eng::GameObject* fx = scene().findAnyByName("Explosion");
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->position().x, 1.9f);
    EXPECT_FLOAT_EQ(fx->position().y, 30);

    seconds(1.98);
    EXPECT_FALSE(menu->activeSelf());
    seconds(0.02);
    EXPECT_TRUE(menu->activeSelf());
    // The effect goes 5 seconds after the death.
    seconds(2.9);
    EXPECT_EQ(countNamed("Explosion"), 1);
    seconds(0.2);
    EXPECT_EQ(countNamed("Explosion"), 0);
}

// Neither another tag nor a hazard during a power changes anything here.
TEST_F(PerderTest, OnlyHazardsWithoutAPowerKill) {
    struct Case {
        const char* tag;
        bool power;
    } cases[] = {{"Coin", false}, {"Nubes", false}, {"Malo", true}};
    for (const Case& c : cases) {
        game().partidaActual.poderActivo = c.power;
        eng::ObjRef h(hazard(player->position(), c.tag, world));
        step();
        EXPECT_TRUE(h) << c.tag;
        EXPECT_TRUE(player->activeSelf()) << c.tag;
        EXPECT_TRUE(pause->activeSelf()) << c.tag;
        EXPECT_TRUE(game().partidaActual.conVida) << c.tag;
        EXPECT_EQ(countNamed("Explosion"), 0) << c.tag;
        h->destroy();
        step();
    }
    seconds(3);
    EXPECT_FALSE(menu->activeSelf());
}

class MenuPerderTest : public cumulo_test::DeathSceneTest {};

// 5..1 one real second apart, also while the game is paused, then the end.
TEST_F(MenuPerderTest, CountsDownInRealTimeThroughAPause) {
    dieAndWaitForMenu();
    engine.time().timeScale = 0;
    for (const char* digit : {"5", "4", "3", "2", "1"}) {
        EXPECT_EQ(label->text, digit);
        seconds(0.99);
        EXPECT_EQ(label->text, digit) << "not before the second is over";
        seconds(0.01);
    }
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(logged("else"), 1);
    EXPECT_EQ(logged("Envi"), 0);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(gameOver->activeSelf());
    EXPECT_TRUE(pause->activeSelf()) << "back for the next run";
    EXPECT_FALSE(game().partidaActual.jugando);
    step();
    EXPECT_FALSE(worldAlive());
}

TEST_F(MenuPerderTest, GameOverBanksTheCoinsAndSaves) {
    game().saveLoad.datos->coin = 1000;
    game().partidaActual.coins = 37;
    dieAndWaitForMenu();
    seconds(5);
    EXPECT_EQ(game().saveLoad.datos->coin, 1037);
    ASSERT_TRUE(savedDatos());
    game().saveLoad.datos->coin = 0;
    game().saveLoad.LoadDataG();
    EXPECT_EQ(game().saveLoad.datos->coin, 1037);
    // The finished run's numbers stay for the panel until the next reset.
    EXPECT_EQ(game().partidaActual.coins, 37);
}

// A tab closed on the death menu: the coins so far are saved at once, and
// the run's end adds only the ones that came after, never one twice.
TEST_F(MenuPerderTest, BankedCoinsAreSavedOnceAndTheEndAddsTheRest) {
    game().saveLoad.datos->coin = 1000;
    game().partidaActual.coins = 37;
    cumulo::bankRunCoins();
    EXPECT_EQ(game().saveLoad.datos->coin, 1000) << "a live run keeps its coins to itself";
    dieAndWaitForMenu();
    cumulo::bankRunCoins();
    cumulo::bankRunCoins();
    EXPECT_EQ(game().saveLoad.datos->coin, 1037);
    game().saveLoad.datos->coin = 0;
    game().saveLoad.LoadDataG();
    EXPECT_EQ(game().saveLoad.datos->coin, 1037) << "saved";
    game().partidaActual.coins += 5;  // picked up after a revival, say
    seconds(5);
    EXPECT_EQ(game().saveLoad.datos->coin, 1042);
    cumulo::bankRunCoins();
    EXPECT_EQ(game().saveLoad.datos->coin, 1042) << "nothing after the end";
    game().partidaActual.ResetGame();
    EXPECT_EQ(game().partidaActual.coinsBanked, 0) << "a new run starts with nothing banked";
}

TEST_F(MenuPerderTest, AWatchedReplayBanksNothing) {
    game().saveLoad.datos->coin = 10;
    game().partidaActual.coins = 4;
    dieAndWaitForMenu();
    game().saveLoad.congelado = true;
    cumulo::bankRunCoins();
    EXPECT_EQ(game().saveLoad.datos->coin, 10);
    EXPECT_FALSE(savedDatos());
}

// An equal distance is not a record; one more is, and is saved.
struct RecordCase {
    int stored, run;
    bool badge;
    int after;
};
// Printed by what it is, so test names and failures carry no raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << "best " << c.stored << ", run " << c.run; }
class RecordTest : public cumulo_test::DeathSceneTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, NewRecordOnlyWhenStrictlyFarther) {
    const RecordCase& c = GetParam();
    game().saveLoad.datos->record = c.stored;
    badge->setActive(!c.badge);  // shows the badge is set, not left over
    dieAndWaitForMenu();
    game().partidaActual.recorridoActual = c.run;
    seconds(5);
    EXPECT_EQ(badge->activeSelf(), c.badge);
    EXPECT_EQ(game().saveLoad.datos->record, c.after);
    game().saveLoad.datos->record = -5;
    game().saveLoad.LoadDataG();
    EXPECT_EQ(game().saveLoad.datos->record, c.after) << "saved";
}

INSTANTIATE_TEST_SUITE_P(Distances, RecordTest,
                         ::testing::Values(RecordCase{250, 250, false, 250}, RecordCase{250, 251, true, 251},
                                           RecordCase{250, 12, false, 250}, RecordCase{0, 2, true, 2}));

// While a video or the shop holds the run, the countdown starts over; once
// the flag is cleared, the next cycle ends the run.
TEST_F(MenuPerderTest, AVideoKeepsTheCountdownGoing) {
    game().saveLoad.datos->coin = 100;
    game().partidaActual.coins = 9;
    dieAndWaitForMenu();
    game().partidaActual.enVideo = true;
    seconds(5);
    EXPECT_EQ(logged("Envi"), 1);
    EXPECT_EQ(label->text, "5");
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(game().partidaActual.jugando);
    EXPECT_EQ(game().saveLoad.datos->coin, 100);
    EXPECT_FALSE(savedDatos());
    seconds(5);
    EXPECT_EQ(logged("Envi"), 2);
    seconds(2);
    game().partidaActual.enVideo = false;
    seconds(2.99);
    EXPECT_EQ(logged("else"), 0);
    seconds(0.01);
    EXPECT_EQ(logged("else"), 1);
    EXPECT_EQ(game().saveLoad.datos->coin, 109);
}

// Hiding the menu (a revival) stops the countdown before it ends anything.
TEST_F(MenuPerderTest, HidingTheMenuStopsTheCountdown) {
    game().partidaActual.coins = 3;
    dieAndWaitForMenu();
    seconds(3);
    menu->setActive(false);
    seconds(10);
    EXPECT_EQ(logged("else"), 0);
    EXPECT_TRUE(game().partidaActual.jugando);
    EXPECT_TRUE(worldAlive());
    EXPECT_EQ(game().saveLoad.datos->coin, 1000);
    // Shown again, it counts from 5 afresh.
    menu->setActive(true);
    EXPECT_EQ(label->text, "5");
}

// Without a death menu in the scene the death still happens; the run just
// never reaches its end.
TEST(PerderSinMenu, DiesWithoutAMenu) {
    cumulo::GameState state;
    eng::Engine e;
    plat::HeadlessPlatform p;
    e.setPlatform(&p);
    eng::GameObject* player = e.scene().create("PlayerJugador1");
    player->add<eng::Collider>();
    player->addWith<cumulo::Perder>([&](cumulo::Perder& d) { d.Player = player; });
    e.step(0.01);
    eng::GameObject* h = e.scene().create("Peligro");
    h->tag = "Malo";
    h->add<eng::Collider>();
    e.step(0.01);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_FALSE(cumulo::game().partidaActual.conVida);
    for (int i = 0; i < 300; ++i) e.step(0.01);
}

}  // namespace
