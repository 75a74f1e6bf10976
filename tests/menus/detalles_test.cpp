// The small menu touches: what is missing on the no-coins card, the locked
// card's padlock, the unlock celebration, and a control that taps another.
#include "game/menus/detalles.h"
#include "game/game_state.h"
#include "menus_fixture.h"

using cumulo::game;
using cumulo_test::MenusTest;

namespace {

// Builds cards and buttons by hand, sets their behaviours' fields in the addWith callback, then
// changes the saved coins or unlock flag, or taps, and checks labels, colours and active flags.
// The save data reached through game() is the shared state: tests write it directly and the
// behaviours react on a later step or tap. Two helper behaviours note what a tap did, both through
// a pointer to a counter that the test owns.
class Contador : public eng::Cloneable<Contador, eng::Behaviour> {
public:
    // Owned by the test, so several copies can add to one total; it must be set before the first
    // tap, since onTapped writes through it.
    int* taps = nullptr;
    void onTapped() override { ++*taps; }
};

// A later behaviour of a control: notes the target's taps when the tap
// reaches it, then hides the control, as a closing button does.
class HideOnTap : public eng::Cloneable<HideOnTap, eng::Behaviour> {
public:
    int* taps = nullptr;
    // -1 means no tap has arrived, which keeps it apart from 0, a tap that arrived before the
    // target was counted.
    int seen = -1;
    void onTapped() override {
        seen = *taps;
        gameObject()->setActive(false);
    }
};

TEST(FaltaTest, TheMissingCoinsAreThePriceLessTheBalance) {
    struct Case {
        int precio, coins;
        const char* falta;
    };
    // The last row spans the whole int range: 2147483647 less -2147483648 is 4294967295, which no
    // 32-bit int holds, so the subtraction needs a wider type. An exact balance gives "0", not an
    // empty text.
    const Case cases[] = {{1600, 1000, "600"},
                          {12000, 0, "12000"},
                          {150, 149, "1"},
                          {150, 150, "0"},
                          {2147483647, -2147483647 - 1, "4294967295"}};
    for (const Case& c : cases) EXPECT_EQ(cumulo::ShowShortfall::Falta(c.precio, c.coins), c.falta);
}

class DetallesTest : public MenusTest {};

TEST_F(DetallesTest, TheNoCoinsCardGetsThePriceOnlyWhenCoinsAreShort) {
    auto* precio = make("Precio")->add<eng::TextLabel>();
    auto* falta = make("Falta")->add<eng::TextLabel>();
    eng::GameObject* item = button("Item");
    item->addWith<cumulo::ShowShortfall>([&](cumulo::ShowShortfall& f) {
        f.precio = 1600;
        f.precioTexto = eng::CompRef<eng::TextLabel>(precio);
        f.faltaTexto = eng::CompRef<eng::TextLabel>(falta);
    });
    step();
    game().saveLoad.datos->coin = 2000;
    tap(item);
    EXPECT_EQ(precio->text, "");
    // Only the balance changes between the two taps, so it has to be read at tap time: 1600 - 1000
    // leaves 600 missing.
    game().saveLoad.datos->coin = 1000;
    tap(item);
    EXPECT_EQ(precio->text, "1600");
    EXPECT_EQ(falta->text, "You need 600 more coins.");
}

TEST_F(DetallesTest, AnOfferTooDearIsGreyedAndComesBackWithItsOwnColours) {
    eng::GameObject* item = button("Oferta");
    auto* fondo = item->add<eng::Sprite>();
    fondo->color = {1.0f, 0.8f, 0.6f, 1.0f};
    auto* precio = make("PrecioOferta", item)->add<eng::TextLabel>();
    precio->color = {0.2f, 0.3f, 0.4f, 1.0f};
    item->addWith<cumulo::AffordableLook>([](cumulo::AffordableLook& a) { a.precio = 600; });
    // One coin under the price, the closest balance that is still short; exactly 600 later counts
    // as enough.
    game().saveLoad.datos->coin = 599;
    step();
    EXPECT_LT(fondo->color.r, 1.0f);
    EXPECT_LT(precio->color.a, 1.0f);
    // Many frames short change nothing more; enough coins give the colours back.
    step(5);
    // Dimming must start from the original colour: multiplying on every short frame would go on
    // darkening red below 1.0 * kDim.
    EXPECT_FLOAT_EQ(fondo->color.r, 1.0f * cumulo::AffordableLook::kDim);
    game().saveLoad.datos->coin = 600;
    step();
    EXPECT_EQ(fondo->color.r, 1.0f);
    EXPECT_EQ(fondo->color.g, 0.8f);
    EXPECT_EQ(precio->color.a, 1.0f);
    EXPECT_EQ(precio->color.b, 0.4f);
}

TEST_F(DetallesTest, ThePadlockShowsUntilTheUnlockAndTheUnlockIsCelebratedOnce) {
    eng::GameObject* candado = make("Candado");
    eng::GameObject* tarjeta = make("Tarjeta");
    tarjeta->addWith<cumulo::ByUnlock>([&](cumulo::ByUnlock& s) { s.bloqueado = candado; });
    eng::GameObject* fiesta = make("Fiesta");
    fiesta->setActive(false);
    eng::GameObject* panel = make("Panel");
    panel->addWith<cumulo::UnlockCelebration>([&](cumulo::UnlockCelebration& c) { c.fiesta = fiesta; });
    step();
    EXPECT_TRUE(candado->activeSelf());
    EXPECT_FALSE(fiesta->activeSelf());
    game().saveLoad.datos->player2Unlock = true;
    step();
    EXPECT_FALSE(candado->activeSelf());
    EXPECT_TRUE(fiesta->activeSelf());
    // Hidden by hand, so that a second celebration would show by turning it on again.
    fiesta->setActive(false);
    step(5);
    EXPECT_FALSE(fiesta->activeSelf()) << "celebrated again without a new unlock";
    // Opened again on an unlocked save: nothing to celebrate.
    panel->setActive(false);
    panel->setActive(true);
    step();
    EXPECT_FALSE(fiesta->activeSelf());
}

TEST_F(DetallesTest, AControlTapsEveryBehaviourOfItsTarget) {
    int taps = 0;
    eng::GameObject* objetivo = make("Objetivo");
    objetivo->addWith<Contador>([&](Contador& c) { c.taps = &taps; });
    // Both copies add to the same counter, so one tap on the target gives 2; reaching only the
    // first behaviour would give 1.
    objetivo->addWith<Contador>([&](Contador& c) { c.taps = &taps; });
    eng::GameObject* boton = button("Boton");
    auto* t = boton->add<cumulo::ControlTap>();
    step();
    tap(boton);
    step();
    EXPECT_EQ(taps, 0);  // no target yet
    t->objetivo = objetivo;
    // Sits after the ControlTap, so a target tapped on the spot would make seen 2 instead of 0.
    auto* hide = boton->addWith<HideOnTap>([&](HideOnTap& h) { h.taps = &taps; });
    tap(boton);
    EXPECT_EQ(hide->seen, 0) << "the target's taps wait until this tap is over";
    EXPECT_FALSE(boton->activeSelf());
    EXPECT_EQ(taps, 2) << "the same tap hid the control: the target is tapped all the same";
}

}  // namespace
