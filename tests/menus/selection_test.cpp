// Character choice, the unlock and the coin shop.
#include "game/game_state.h"
#include "game/menus/seleccion.h"
#include "menus_fixture.h"

namespace {

using cumulo::game;

// Taps controls and steps frames, then checks which objects are active and what the save record
// holds. The fixtures derived from this one build small scenes and wire up the component under
// test, while the tests set coins, hearts or the chosen character in the live record,
// game().saveLoad.datos. The moment of that write matters: some values must be there before the
// first step or before a screen opens, others are changed later to see whether they are read
// again. onDisk() then separates a change held in memory from one that was really saved.
class SelectionTest : public cumulo_test::MenusTest {
protected:
    // Saved on disk as it is now?
    cumulo::Datos onDisk() {
        // Loading overwrites the live record, so its values are kept here and put back below.
        // Without that, unsaved changes would be lost and a check could alter the test that makes
        // it.
        cumulo::Datos now = *game().saveLoad.datos;
        game().saveLoad.LoadDataG();
        cumulo::Datos disk = *game().saveLoad.datos;
        *game().saveLoad.datos = now;
        return disk;
    }
};

// The control sits inside the holder it hides, so a successful unlock takes the control away too.
class UnlockTest : public SelectionTest {
protected:
    // Ends without a step, so a test can still change the record before the component's onStart
    // runs.
    void SetUp() override {
        SelectionTest::SetUp();
        holder = make("BotonDesbloquearHolder");
        boton = button("BotonDesbloquear", holder);
        sinMonedas = make("PanelSinMonedas");
        sinMonedas->setActive(false);
        boton->addWith<cumulo::DesbloquearPlayer>([&](cumulo::DesbloquearPlayer& d) {
            d.bUnlock = holder;
            d.panelSinMonedas = sinMonedas;
        });
    }
    eng::GameObject *holder, *boton, *sinMonedas;
};

TEST_F(UnlockTest, ExactlyThePriceIsEnoughOneCoinLessIsNot) {
    step();
    // One coin below the price of 12000, the nearest amount that must be refused. The coins stay
    // at 11999 and the panel opens.
    game().saveLoad.datos->coin = 11999;
    tap(boton);
    EXPECT_TRUE(sinMonedas->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->coin, 11999);
    EXPECT_FALSE(game().saveLoad.datos->player2Unlock);
    EXPECT_FALSE(data.has("DatosG.Zandrel")) << "a refused unlock saves nothing";
    step();
    EXPECT_TRUE(holder->activeSelf());

    // The refusal left the panel open. It is closed by hand so that the check after the next tap
    // shows whether that tap opened it.
    sinMonedas->setActive(false);
    game().saveLoad.datos->coin = 12000;
    tap(boton);
    EXPECT_FALSE(sinMonedas->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->coin, 0);
    EXPECT_TRUE(game().saveLoad.datos->player2Unlock);
    EXPECT_EQ(game().saveLoad.datos->playerSelect, 1) << "unlocking does not choose";
    EXPECT_TRUE(onDisk().player2Unlock);
    EXPECT_EQ(onDisk().coin, 0);
    EXPECT_FALSE(holder->activeSelf()) << "hidden by the test of the frame the tap came in";
}

TEST_F(UnlockTest, SecondTapAfterUnlockChangesNothing) {
    step();
    // Enough for two unlocks: 30000 - 12000 = 18000. A second charge would be affordable and would
    // show as 6000, so the unchanged 18000 proves that the second tap bought nothing.
    game().saveLoad.datos->coin = 30000;
    tap(boton);
    ASSERT_EQ(game().saveLoad.datos->coin, 18000);
    // The control goes with its holder in the frame of the unlock.
    EXPECT_FALSE(boton->activeInHierarchy());
    tap(boton);
    EXPECT_EQ(game().saveLoad.datos->coin, 18000);
    EXPECT_FALSE(sinMonedas->activeSelf());
}

TEST_F(UnlockTest, AlreadyUnlockedHidesBeforeTheFirstFrame) {
    // Must come before the first step, since the test is about what onStart finds in the record.
    game().saveLoad.datos->player2Unlock = true;
    step();  // onStart runs in this step, before any drawing
    EXPECT_FALSE(holder->activeSelf());
}

// Two cards, two choice controls, the two check marks and the two choice
// buttons shown in turn, as the selection screen is laid out.
class CardsTest : public SelectionTest {
protected:
    // Builds the screen closed. Tests set playerSelect before they open it, because opening is
    // what applies the saved choice.
    void build() {
        pantalla = make("PanelPersonajes");
        pantalla->setActive(false);
        for (int i = 0; i < 2; ++i) {
            std::string n = std::to_string(i + 1);
            preview[i] = make("Preview" + n, pantalla);
            panel[i] = make("Panel" + n, pantalla);
            check[i] = make("Check" + n, panel[i]);
            elegir[i] = button("BotonSeleccionar" + n, panel[i]);
            elegido[i] = make("Elegido" + n, panel[i]);
            card[i] = button("Tarjeta" + n, pantalla);
        }
        // A second loop, because each card also refers to the other card's objects and those must
        // all exist by now. With i = 0, o is 1: the card shows the first preview and panel, hides
        // the second ones and carries the number 1.
        for (int i = 0; i < 2; ++i) {
            int o = 1 - i;
            card[i]->addWith<cumulo::TocarPlayer>([&](cumulo::TocarPlayer& t) {
                t.playerActivar = preview[i];
                t.playerDesativar = preview[o];
                t.panelActivar = panel[i];
                t.panelDesativar = panel[o];
                t.ChechActivar = check[i];
                t.CheckDesativar = check[o];
                t.playerSelect1 = i + 1;
            });
            // The choice control hides itself: buttonOcultar is the very object that carries the
            // component. The Elegido object of the same panel takes its place.
            elegir[i]->addWith<cumulo::ButtonSeleccionar>([&](cumulo::ButtonSeleccionar& b) {
                b.checkActivate = check[i];
                b.checkDesativar = check[o];
                b.buttonOcultar = elegir[i];
                b.buttonMostrar = elegido[i];
                b.playerSelect = i + 1;
            });
        }
        // Starting layout: no check marks, and the first panel and preview open. A saved choice of
        // 2 therefore has to switch both sides, not just add a mark.
        for (int i = 0; i < 2; ++i) {
            check[i]->setActive(false);
            elegido[i]->setActive(false);
        }
        panel[1]->setActive(false);
        preview[1]->setActive(false);
        step();
    }
    eng::GameObject* pantalla;
    eng::GameObject *preview[2], *panel[2], *check[2], *elegir[2], *elegido[2], *card[2];
};

TEST_F(CardsTest, OpensOnTheChosenCharacterIncludingASavedZero) {
    struct Case {
        int saved;
        // A saved 0 counts as the first character, the same as 1.
        int shown;  // 1 or 2
    } cases[] = {{1, 1}, {0, 1}, {2, 2}};
    for (auto c : cases) {
        SCOPED_TRACE("playerSelect " + std::to_string(c.saved));
        scene();
        game().saveLoad.datos->playerSelect = c.saved;
        build();
        // No step follows before the checks, so the activation itself has to bring the screen into
        // line with the record.
        pantalla->setActive(true);
        int s = c.shown - 1, o = 1 - s;
        EXPECT_TRUE(preview[s]->activeSelf());
        EXPECT_FALSE(preview[o]->activeSelf());
        EXPECT_TRUE(panel[s]->activeSelf());
        EXPECT_FALSE(panel[o]->activeSelf());
        EXPECT_TRUE(check[s]->activeSelf());
        EXPECT_FALSE(check[o]->activeSelf());
        if (c.shown == 1) {
            // The open panel's choice control shows as chosen.
            EXPECT_FALSE(elegir[0]->activeSelf());
            EXPECT_TRUE(elegido[0]->activeSelf());
        }
        // Clears this round's screen before the next one builds objects with the same names.
        pantalla->destroy();
        step();
    }
}

TEST_F(CardsTest, PreviewChangesNothingChoiceSavesAtOnce) {
    build();
    pantalla->setActive(true);
    // A card tap swaps previews and panels only. The marks, the record and the stored data stay as
    // they were until the choice control is tapped.
    tap(card[1]);
    EXPECT_TRUE(preview[1]->activeSelf());
    EXPECT_FALSE(preview[0]->activeSelf());
    EXPECT_TRUE(panel[1]->activeSelf());
    EXPECT_FALSE(panel[0]->activeSelf());
    EXPECT_TRUE(check[0]->activeSelf()) << "check marks stay with the choice";
    EXPECT_FALSE(check[1]->activeSelf());
    EXPECT_FALSE(data.has("DatosG.Zandrel"));

    tap(elegir[1]);  // the choice does not test the unlock: the layout does
    EXPECT_TRUE(check[1]->activeSelf());
    EXPECT_FALSE(check[0]->activeSelf());
    EXPECT_FALSE(elegir[1]->activeSelf());
    EXPECT_TRUE(elegido[1]->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->playerSelect, 2);
    EXPECT_EQ(onDisk().playerSelect, 2);
}

TEST_F(SelectionTest, SelectPlShowsTheChosenCharacterEveryFrame) {
    auto* root = make("Mundo");
    auto* p1 = make("Jugador1", root);
    auto* p2 = make("Jugador2", root);
    game().saveLoad.datos->playerSelect = 0;
    root->addWith<cumulo::SelectPl>([&](cumulo::SelectPl& s) {
        s.player1 = p1;
        s.player2 = p2;
    });
    step();
    EXPECT_TRUE(p1->activeSelf());
    EXPECT_FALSE(p2->activeSelf());
    // Changed after the component has already run once. A value read only at the start would leave
    // the first character showing.
    game().saveLoad.datos->playerSelect = 2;
    step();
    EXPECT_FALSE(p1->activeSelf());
    EXPECT_TRUE(p2->activeSelf());
    // 7 matches neither character and falls back to the first, as 0 does.
    game().saveLoad.datos->playerSelect = 7;
    step();
    EXPECT_TRUE(p1->activeSelf());
    EXPECT_FALSE(p2->activeSelf());
}

TEST_F(SelectionTest, SelectPlActsWhenATemplateCopyIsCreated) {
    auto t = std::make_shared<eng::Template>("Mundo");
    auto* p1 = t->create("Jugador1");
    auto* p2 = t->create("Jugador2");
    // These pointers name the template's own children. The checks below look at the copy's
    // children, so they hold only if the copy's component acts on its own pair.
    t->root()->addWith<cumulo::SelectPl>([&](cumulo::SelectPl& s) {
        s.player1 = p1;
        s.player2 = p2;
    });
    step();
    game().saveLoad.datos->playerSelect = 2;
    // No step follows: the copy must already show the right character when instantiate returns,
    // not a frame later.
    auto* copy = scene().instantiate(*t, {0, 0, 0});
    EXPECT_FALSE(copy->child("Jugador1")->activeSelf());
    EXPECT_TRUE(copy->child("Jugador2")->activeSelf());
}

TEST_F(SelectionTest, SecondCharactersAnimationsOnlyWhenChosen) {
    for (int sel : {1, 0, 2}) {
        SCOPED_TRACE(sel);
        game().saveLoad.datos->playerSelect = sel;
        auto* o = make("Jugador");
        auto* anim = o->add<eng::Animator>();
        // Inactive while the component is added and stepped, so that the later activation is what
        // fires the trigger. A new object each round keeps earlier triggers out of the result.
        o->setActive(false);
        o->addWith<cumulo::SelectPlayerGamen>([&](cumulo::SelectPlayerGamen& g) { g._animator = anim; });
        step();
        o->setActive(true);
        // The empty test comes first because back() on an empty list is undefined.
        bool fired = !anim->triggersFired().empty() && anim->triggersFired().back() == "SelectPlayer2";
        EXPECT_EQ(fired, sel == 2);
        o->destroy();
        step();
    }
    // Without an animator nothing breaks.
    game().saveLoad.datos->playerSelect = 2;
    // Choice 2 is the one that fires the trigger, so it is the case in which a missing animator
    // matters.
    make("SinAnimador")->add<cumulo::SelectPlayerGamen>();
    step();
}

class ShopTest : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        sinMonedas = make("PanelSinMonedas");
        sinMonedas->setActive(false);
        mas = make("PanelMas");
        mas->setActive(false);
        step();
    }
    // Adds one shop item and steps once, so it has started before a test taps it. With feedback
    // false, panelMas is left unset and the purchase has to work without it.
    eng::GameObject* item(int precio, int cantidad, bool vida, bool poder, bool feedback = true) {
        auto* o = button("Item");
        o->addWith<cumulo::ItemByMonedas>([&](cumulo::ItemByMonedas& i) {
            i.precio = precio;
            i.cantidad = cantidad;
            i.vida = vida;
            i.poder = poder;
            i.panelSinMonedas = sinMonedas;
            if (feedback) i.panelMas = mas;
        });
        step();
        return o;
    }
    eng::GameObject *sinMonedas, *mas;
};

TEST_F(ShopTest, FiveHeartsForThreeHundredUntilTheCoinsRunOut) {
    // From 1000 coins and 5 hearts, the three purchases leave 700, 400 and 100 coins with 10, 15
    // and 20 hearts. The fourth needs 300 and is refused.
    auto* it = item(300, 5, true, false);
    for (int i = 1; i <= 3; ++i) {
        tap(it);
        EXPECT_EQ(game().saveLoad.datos->coin, 1000 - 300 * i);
        EXPECT_EQ(game().saveLoad.datos->corazon, 5 + 5 * i);
        EXPECT_EQ(onDisk().coin, 1000 - 300 * i) << "saved at once";
        EXPECT_EQ(onDisk().corazon, 5 + 5 * i);
    }
    EXPECT_FALSE(sinMonedas->activeSelf());
    tap(it);  // 100 coins left
    EXPECT_TRUE(sinMonedas->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->coin, 100);
    EXPECT_EQ(game().saveLoad.datos->corazon, 20);
    EXPECT_EQ(onDisk().coin, 100);
}

TEST_F(ShopTest, WhatEachKindOfItemGives) {
    struct Case {
        bool vida, poder;
        // The two flags are independent: with both set, one payment gives the full amount of each.
        // With neither set, the price is still taken and nothing is given.
        int hearts, charges;
    } cases[] = {{true, false, 3, 0}, {false, true, 0, 3}, {true, true, 3, 3}, {false, false, 0, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.vida) + std::to_string(c.poder));
        // Reset each round, so every case starts with exactly one purchase's worth of coins and
        // its gains count from zero.
        game().saveLoad.datos->coin = 500;
        game().saveLoad.datos->corazon = 0;
        game().saveLoad.datos->poder = 0;
        tap(item(500, 3, c.vida, c.poder, false));  // exactly the price is enough
        EXPECT_EQ(game().saveLoad.datos->coin, 0);
        EXPECT_EQ(game().saveLoad.datos->corazon, c.hearts);
        EXPECT_EQ(game().saveLoad.datos->poder, c.charges);
        EXPECT_FALSE(sinMonedas->activeSelf());
    }
}

TEST_F(ShopTest, FeedbackShowsAfreshForEveryPurchase) {
    auto* it = item(10, 1, true, false);
    tap(it);
    EXPECT_TRUE(mas->activeSelf()) << "first purchase: at once";
    tap(it);
    EXPECT_FALSE(mas->activeSelf()) << "hidden, to show again";
    // 0.05 s and then 0.06 s put one check on each side of the 0.1 s delay.
    seconds(0.05);
    EXPECT_FALSE(mas->activeSelf());
    seconds(0.06);
    EXPECT_TRUE(mas->activeSelf()) << "0.1 s later";

    // While paused the re-show waits for play to resume.
    tap(it);
    // The third purchase has just hidden the panel. A whole second at scale 0 must not use up the
    // delay, so it runs on game time.
    engine.time().timeScale = 0;
    seconds(1);
    EXPECT_FALSE(mas->activeSelf());
    engine.time().timeScale = 1;
    seconds(0.11);
    EXPECT_TRUE(mas->activeSelf());
    // Three purchases at 10 coins each: 1000 - 30 = 970. The pause and the delayed feedback charge
    // nothing extra.
    EXPECT_EQ(game().saveLoad.datos->coin, 970);
}

}  // namespace
