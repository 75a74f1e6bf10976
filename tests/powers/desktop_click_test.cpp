// The double tap as the desktop window reports a mouse double click.
#include "game/game_state.h"
#include "game/powers/activar_poder.h"
#include "platform/sdl/input_translator.h"
#include "powers_fixture.h"

using namespace cumulo;

namespace {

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
        rocket = makePower("Rocket");
        scene().create("ActivarPoder")->addWith<ActivarPoder>([&](ActivarPoder& a) {
            a.poder1 = a.poder2 = a.poder3 = rocket.obj;
        });
        step();
    }
    // Frames of the window's translation of the events queued so far, fed to
    // the game through the input script one by one.
    void stepTranslated(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            tr.apply(window);
            if (window.mouseDown[0])
                input.press(window.mousePosition);
            else if (window.mouseUp[0])
                input.release(window.mousePosition);
            step();
        }
    }
    plat::InputTranslator tr;
    eng::InputState window;
    Power rocket;
};

TEST_F(DesktopDoubleClick, AFastDoubleClickInsideOneFrameStillFires) {
    // All four edges arrive before one frame: the translator spreads them out.
    for (bool down : {true, false, true, false}) tr.queue(click(down, 270, 576));
    stepTranslated(5);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(rocket.obj->activeSelf());
    EXPECT_EQ(game().saveLoad.datos->poder, 4);
}

TEST_F(DesktopDoubleClick, ClicksAFewFramesApartFire) {
    for (bool down : {true, false, true, false}) {
        tr.queue(click(down, 270, 576));
        stepTranslated(3);
    }
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(DesktopDoubleClick, TwoClicksHalfASecondApartDoNot) {
    tr.queue(click(true, 270, 576));
    stepTranslated();
    tr.queue(click(false, 270, 576));
    stepTranslated(30);
    tr.queue(click(true, 270, 576));
    stepTranslated();
    tr.queue(click(false, 270, 576));
    stepTranslated(2);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
