// The double tap as the desktop window reports a mouse double click.
#include "game/powers/activar_poder.h"
#include "platform/sdl/input_translator.h"
#include "powers_fixture.h"

using namespace cumulo;

namespace {

class TranslatedPlatform : public eng::Platform {
public:
    plat::InputTranslator tr;
    void pollInput(eng::InputState& in) override { tr.apply(in); }
};

SDL_Event click(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

class DesktopDoubleClick : public cumulo_test::PowersTest {
protected:
    void SetUp() override {
        PowersTest::SetUp();
        engine.setPlatform(&desk);
        rocket = makePower("Rocket");
        scene().create("ActivarPoder")->addWith<ActivarPoder>([&](ActivarPoder& a) {
            a.poder1 = a.poder2 = a.poder3 = rocket.obj;
        });
        step();
    }
    TranslatedPlatform desk;
    Power rocket;
};

TEST_F(DesktopDoubleClick, AFastDoubleClickInsideOneFrameStillFires) {
    // All four edges arrive before one frame: the translator spreads them out.
    for (bool down : {true, false, true, false}) desk.tr.queue(click(down, 270, 576));
    step(5);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(rocket.obj->activeSelf());
    EXPECT_EQ(SaveLoad::datos->poder, 4);
}

TEST_F(DesktopDoubleClick, ClicksAFewFramesApartFire) {
    for (bool down : {true, false, true, false}) {
        desk.tr.queue(click(down, 270, 576));
        step(3);
    }
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(DesktopDoubleClick, TwoClicksHalfASecondApartDoNot) {
    desk.tr.queue(click(true, 270, 576));
    step();
    desk.tr.queue(click(false, 270, 576));
    step(30);
    desk.tr.queue(click(true, 270, 576));
    step();
    desk.tr.queue(click(false, 270, 576));
    step(2);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
