// Continuing a lost run: with a heart, by video, and the heart shop that
// holds the countdown while it is open.
#include "run/death_scene.h"

#include "game/game_state.h"

namespace {

using cumulo::game;

class RevivirTest : public cumulo_test::DeathSceneTest {};

TEST_F(RevivirTest, APaidRevivalWithTheLastHeart) {
    // The lowest count that can still pay; it must end at zero without opening the shop.
    game().saveLoad.datos->corazon = 1;
    // Away from the origin, so that the effect and the returning character are seen to use the
    // place of the hit and not a default.
    player->setPosition({-1.9f, 44, 0});
    step();
    dieAndWaitForMenu();
    seconds(1);
    tap(reviveButton);
    EXPECT_EQ(game().saveLoad.datos->corazon, 0);
    ASSERT_TRUE(savedDatos()) << "written at once";
    // Spoils the value in memory, so the zero after loading can only have come from the file.
    game().saveLoad.datos->corazon = 9;
    game().saveLoad.LoadDataG();
    EXPECT_EQ(game().saveLoad.datos->corazon, 0);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(game().partidaActual.conVida);
    EXPECT_TRUE(pause->activeSelf());
    eng::GameObject* fx = scene().findAnyByName("EfectoRevivir");
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->position().x, -1.9f);
    EXPECT_FLOAT_EQ(fx->position().y, 44);
    EXPECT_FALSE(player->activeSelf()) << "back a quarter second later";
    // Stops just short of the quarter second; the next 0.01 s completes it.
    seconds(0.24);
    EXPECT_FALSE(player->activeSelf());
    seconds(0.01);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FLOAT_EQ(player->position().y, 44) << "where it was hit";
    // Well past the five-second countdown, which would have logged "else" and ended the run had it
    // still been going.
    seconds(10);
    EXPECT_EQ(logged("else"), 0) << "the countdown went with the menu";
    EXPECT_TRUE(game().partidaActual.jugando);
}

// With nothing to pay, the tap sets enVideo and leaves the run lost behind the open shop, with the
// menu still up and no file written.
TEST_F(RevivirTest, WithoutHeartsTheShopOpensAndNothingIsSpent) {
    game().saveLoad.datos->corazon = 0;
    dieAndWaitForMenu();
    tap(reviveButton);
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_TRUE(game().partidaActual.enVideo);
    EXPECT_EQ(game().saveLoad.datos->corazon, 0);
    EXPECT_FALSE(savedDatos());
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(game().partidaActual.conVida);
    // The shop holds the countdown...
    seconds(5);
    // Five seconds would end the run with the shop closed; with enVideo set, the countdown logs
    // "Envi" and goes on.
    EXPECT_EQ(logged("Envi"), 1);
    // ...hearts are bought, the shop closes, and a new tap revives.
    game().saveLoad.datos->corazon = 3;
    shop->setActive(false);
    EXPECT_FALSE(game().partidaActual.enVideo) << "closing the shop releases the countdown";
    tap(reviveButton);
    EXPECT_EQ(game().saveLoad.datos->corazon, 2);
    EXPECT_FALSE(menu->activeSelf());
    seconds(0.3);
    EXPECT_TRUE(player->activeSelf());
}

// A closed shop lets the countdown end the run at the end of its cycle.
TEST_F(RevivirTest, ClosingTheShopWithoutBuyingEndsTheRun) {
    game().saveLoad.datos->corazon = 0;
    dieAndWaitForMenu();
    tap(reviveButton);
    // The first five-second cycle ends with the shop open and is held. Six seconds is one second
    // into the next cycle, so four more after closing reach its end.
    seconds(6);
    shop->setActive(false);
    seconds(4);
    EXPECT_EQ(logged("else"), 1);
    EXPECT_FALSE(game().partidaActual.jugando);
}

TEST_F(RevivirTest, TheDestroyerIsMadeOnlyWhenSet) {
    // Both passes share one scene, so the first must leave no destroyer behind for the count of 1
    // in the second to hold.
    for (bool withDestroyer : {false, true}) {
        if (withDestroyer) revivir->detructorBad = std::make_shared<eng::Template>("DestructorBad");
        dieAndWaitForMenu();
        tap(reviveButton);
        EXPECT_EQ(countNamed("DestructorBad"), withDestroyer ? 1 : 0);
        // Longer than the quarter second of the return, so the character is back before the next
        // pass has it die again.
        seconds(0.3);
        EXPECT_TRUE(player->activeSelf());
    }
    // Five hearts at the start, less one for each pass.
    EXPECT_EQ(game().saveLoad.datos->corazon, 3) << "two paid revivals, two hearts";
}

// The coins of the whole run are banked once, at the one game over.
TEST_F(RevivirTest, CoinsAreBankedOnceAcrossARevival) {
    game().saveLoad.datos->coin = 500;
    game().partidaActual.coins = 10;
    dieAndWaitForMenu();
    tap(reviveButton);
    seconds(0.5);
    // Added to the 10 from before the revival, which stay in the run: 500 + 10 + 5 = 515 at the
    // game over.
    game().partidaActual.coins += 5;
    dieAndWaitForMenu();
    EXPECT_EQ(label->text, "5") << "a fresh countdown";
    seconds(5);
    EXPECT_EQ(logged("else"), 1);
    EXPECT_EQ(game().saveLoad.datos->coin, 515);
    // More time after the game over, to show that the coins are not added again.
    seconds(10);
    EXPECT_EQ(game().saveLoad.datos->coin, 515);
}

// Here the revival is set off by switching the reward object on, not by a button, and it costs no
// heart.
class RevivirConBonoTest : public cumulo_test::DeathSceneTest {
protected:
    void SetUp() override {
        DeathSceneTest::SetUp();
        premio = make("PremioRevivir");
        // Switched off before the behaviour is added, so that building the scene does not revive
        // anyone.
        premio->setActive(false);
        bono = premio->addWith<cumulo::RevivirConBono>([&](cumulo::RevivirConBono& r) { r.efecto = effect; });
        step();
    }
    eng::GameObject* premio;
    cumulo::RevivirConBono* bono;
};

TEST_F(RevivirConBonoTest, EachActivationRevivesForFree) {
    game().saveLoad.datos->corazon = 0;
    // The second round shows that the object can be switched on again after hiding itself.
    for (int round = 0; round < 2; ++round) {
        dieAndWaitForMenu();
        // The revival runs inside this call: the checks on the menu, the pause button and the run
        // state follow with no frame between. Only the character's return waits.
        premio->setActive(true);
        EXPECT_FALSE(premio->activeSelf()) << "hides itself for the next reward";
        EXPECT_FALSE(menu->activeSelf());
        EXPECT_TRUE(game().partidaActual.conVida);
        EXPECT_TRUE(pause->activeSelf());
        seconds(0.25);
        EXPECT_TRUE(player->activeSelf()) << "the invocation outlives the deactivation";
    }
    EXPECT_EQ(game().saveLoad.datos->corazon, 0);
    EXPECT_FALSE(savedDatos());
    // One effect for each round.
    EXPECT_EQ(countNamed("EfectoRevivir"), 2);
    seconds(10);
    EXPECT_TRUE(game().partidaActual.jugando);
}

TEST_F(RevivirConBonoTest, TheDestroyerGoesWhereTheCharacterWasHit) {
    // Set after SetUp, which fills in only efecto; the template is needed by the time the reward
    // is switched on.
    bono->detructorBad = std::make_shared<eng::Template>("DestructorBad");
    player->setPosition({1.9f, 12, 0});
    step();
    dieAndWaitForMenu();
    premio->setActive(true);
    // Looked up without playing a frame, so the destroyer must be made and placed during the
    // activation itself.
    eng::GameObject* d = scene().findAnyByName("DestructorBad");
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->position().x, 1.9f);
    EXPECT_FLOAT_EQ(d->position().y, 12);
}

}  // namespace
