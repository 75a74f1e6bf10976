// SDL events -> engine input state, without a window.
#include <SDL_timer.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "platform/bindings.h"
#include "platform/sdl/input_translator.h"
#include "platform/sdl/mixer.h"
#include "platform/sdl/sdl_platform.h"

namespace {
using eng::TouchPhase;

// The event is zeroed first, so fields a test leaves out read as 0. `which` 0 stands for a real
// mouse; passing SDL_TOUCH_MOUSEID marks the mouse events SDL makes from a finger, which the
// translator must tell apart.
SDL_Event button(bool down, int x, int y, Uint8 b = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = b;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
SDL_Event motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// Only the keycode is filled in and the scancode stays 0, so these tests reach the translator
// through keysym.sym alone.
SDL_Event key(bool down, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}
// x and y are fractions of the view, not pixels, so a test that uses fingers calls setView first.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// gtest builds a new fixture for each test, so nothing held leaks from one test to the next.
// Within a test the translator and the state carry over, which makes the order of the frame()
// calls part of what is checked.
struct InputTest : ::testing::Test {
    plat::InputTranslator tr;
    eng::InputState in;
    // One call is one engine frame: everything is queued, then applied once. An empty list still
    // counts as a frame; that is how a touch turns Stationary and how edges left waiting in the
    // queue come out.
    void frame(std::initializer_list<SDL_Event> evs) {
        for (auto& e : evs) tr.queue(e);
        tr.apply(in);
    }
    // A failed ASSERT leaves only this helper, which guards the reads of touches[0]; the calling
    // test runs on. The id checked is the engine's slot number, not SDL's finger id: SDL finger 77
    // is expected here as 0.
    void expectTouch(TouchPhase phase, float x, float y) {
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.touches[0].fingerId, 0);
        EXPECT_EQ(in.touches[0].phase, phase);
        EXPECT_FLOAT_EQ(in.touches[0].position.x, x);
        EXPECT_FLOAT_EQ(in.touches[0].position.y, y);
    }
};

TEST_F(InputTest, PrimaryButtonIsTouchZeroThroughItsPhases) {
    frame({button(true, 10, 20)});
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.mouseHeld[0]);
    expectTouch(TouchPhase::Began, 10, 20);
    // Moves within one frame collapse into the last one, so (30, 20) is never seen and the touch
    // goes straight to (40, 25).
    frame({motion(30, 20), motion(40, 25)});
    EXPECT_FALSE(in.getMouseButtonDown(0));
    EXPECT_FLOAT_EQ(in.mousePosition.x, 40);
    expectTouch(TouchPhase::Moved, 40, 25);
    frame({});
    expectTouch(TouchPhase::Stationary, 40, 25);
    // The release brings its own position: the touch must end at (41, 26) although no motion event
    // led there.
    frame({button(false, 41, 26)});
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_FALSE(in.mouseHeld[0]);
    expectTouch(TouchPhase::Ended, 41, 26);
    frame({motion(50, 50)});
    EXPECT_EQ(in.touchCount(), 0) << "hovering is not a touch";
    EXPECT_FLOAT_EQ(in.mousePosition.x, 50);
}

TEST_F(InputTest, QuickClicksKeepEveryEdgeOnItsOwnFrame) {
    // Two clicks arriving within one frame: a double tap must still see
    // began, ended, began, ended.
    frame({button(true, 5, 5), button(false, 5, 5), button(true, 6, 6), button(false, 6, 6)});
    // Only the first press is applied in this frame; the other three edges wait. Each empty frame
    // below lets out one more: up at (5, 5), down at (6, 6), up at (6, 6). The fifth frame has
    // nothing left and drops the ended touch.
    expectTouch(TouchPhase::Began, 5, 5);
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_FALSE(in.getMouseButtonUp(0));
    frame({});
    expectTouch(TouchPhase::Ended, 5, 5);
    frame({});
    expectTouch(TouchPhase::Began, 6, 6);
    frame({});
    expectTouch(TouchPhase::Ended, 6, 6);
    frame({});
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputTest, OtherButtonsAreMouseOnly) {
    // SDL numbers the right button 3 and the engine numbers it 1, so the index is mapped, not
    // merely shifted by one.
    frame({button(true, 5, 5, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(in.getMouseButtonDown(1));
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputTest, KeysBecomeActionsThroughTheirTable) {
    using A = eng::Action;
    frame({key(true, SDLK_ESCAPE)});
    EXPECT_TRUE(in.pressed(A::Back));
    EXPECT_TRUE(in.held(A::Back));
    EXPECT_EQ(in.device, eng::Device::Keyboard);
    frame({key(true, SDLK_ESCAPE, true)});
    EXPECT_FALSE(in.pressed(A::Back)) << "auto-repeat is not a new press";
    EXPECT_TRUE(in.held(A::Back));
    // Escape goes up and the back key goes down in the same frame. Both mean Back, and the new
    // press must still show. Four keys go down but the set holds three actions, as F11 adds none.
    frame({key(false, SDLK_ESCAPE), key(true, SDLK_AC_BACK), key(true, SDLK_UP), key(true, SDLK_DOWN),
           key(true, SDLK_F11)});
    EXPECT_TRUE(in.pressed(A::Back));
    EXPECT_TRUE(in.pressed(A::NavUp));
    EXPECT_TRUE(in.pressed(A::NavDown));
    EXPECT_EQ(in.actionsDown.size(), 3u) << "F11 is the window's, no action";
    // Only the up key is released. The down key and the phone's back key get no key-up in this
    // test, so NavDown and Back are still held when the table below starts.
    frame({key(false, SDLK_UP)});
    EXPECT_TRUE(in.actionsDown.empty());
    EXPECT_FALSE(in.held(A::NavUp));
    EXPECT_TRUE(in.held(A::NavDown));

    // What each key means; a held key's repeat moves the focus only.
    struct Case {
        SDL_Keycode key;
        std::vector<A> press, repeat;
    } cases[] = {
        {SDLK_LEFT, {A::SteerLeft, A::NavLeft}, {A::NavLeft}},
        {SDLK_a, {A::SteerLeft, A::NavLeft}, {A::NavLeft}},
        {SDLK_RIGHT, {A::SteerRight, A::NavRight}, {A::NavRight}},
        {SDLK_d, {A::SteerRight, A::NavRight}, {A::NavRight}},
        {SDLK_w, {A::NavUp}, {A::NavUp}},
        {SDLK_s, {A::NavDown}, {A::NavDown}},
        {SDLK_SPACE, {A::Power, A::Confirm}, {}},
        {SDLK_RETURN, {A::Power, A::Confirm}, {}},
        {SDLK_SELECT, {A::Power, A::Confirm}, {}},
        {SDLK_BACKSPACE, {A::Back}, {}},
        {SDLK_p, {A::Pause}, {}},
        {SDLK_q, {}, {}},
    };
    // Whole sets are compared, so an action too many fails a row just as a missing one does.
    auto setOf = [](const std::vector<A>& as) {
        eng::ActionSet s;
        for (A a : as) s.insert(a);
        return s;
    };
    // Each row presses, repeats and releases its key, so that no row leaves a key down for the
    // next. Because NavDown and Back are still held from above, the rows for s and backspace also
    // show that a second key for a held action counts as a new press.
    for (const Case& c : cases) {
        frame({key(true, c.key)});
        EXPECT_EQ(in.actionsDown, setOf(c.press)) << SDL_GetKeyName(c.key);
        frame({key(true, c.key, true)});
        EXPECT_EQ(in.actionsDown, setOf(c.repeat)) << SDL_GetKeyName(c.key) << " repeated";
        frame({key(false, c.key)});
    }
}

TEST_F(InputTest, APadSteersOnceAPushAndKeepsItsButtonsRoles) {
    using A = eng::Action;
    // Hides the file's mouse helper of the same name for the rest of this test, so button() below
    // means a pad button.
    auto button = [](bool down, SDL_GameControllerButton b) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        return e;
    };
    // Scaling by 32767 keeps both ends inside Sint16: -1.0 gives -32767 and -0.9 gives -29490, the
    // fraction being cut off.
    auto axis = [](SDL_GameControllerAxis a, float v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = static_cast<Sint16>(v * 32767);
        return e;
    };
    frame({button(true, SDL_CONTROLLER_BUTTON_A)});
    EXPECT_TRUE(in.pressed(A::Confirm));
    EXPECT_TRUE(in.pressed(A::Power));
    EXPECT_EQ(in.device, eng::Device::Pad);
    frame({button(false, SDL_CONTROLLER_BUTTON_A), button(true, SDL_CONTROLLER_BUTTON_B)});
    EXPECT_TRUE(in.pressed(A::Back));
    EXPECT_FALSE(in.held(A::Confirm));
    frame({button(false, SDL_CONTROLLER_BUTTON_B), button(true, SDL_CONTROLLER_BUTTON_START)});
    EXPECT_TRUE(in.pressed(A::Pause));
    frame({button(false, SDL_CONTROLLER_BUTTON_START)});

    // The stick: inside the dead zone nothing; a push is one press, held
    // without repeat; a shaky thumb above the release line is no new push.
    frame({axis(SDL_CONTROLLER_AXIS_LEFTX, 0.2f)});
    EXPECT_TRUE(in.actionsDown.empty());
    frame({axis(SDL_CONTROLLER_AXIS_LEFTX, -0.9f)});
    EXPECT_TRUE(in.pressed(A::SteerLeft));
    EXPECT_TRUE(in.pressed(A::NavLeft));
    frame({axis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f)});
    EXPECT_TRUE(in.actionsDown.empty());
    EXPECT_TRUE(in.held(A::SteerLeft));
    // Pressing and releasing have separate thresholds: 0.2 does not press and 0.7 does, while 0.4
    // does not release and 0.0 does. At -0.4 the push therefore still counts as held, and -0.8
    // after it is the same push.
    frame({axis(SDL_CONTROLLER_AXIS_LEFTX, -0.4f)});
    frame({axis(SDL_CONTROLLER_AXIS_LEFTX, -0.8f)});
    EXPECT_TRUE(in.actionsDown.empty()) << "not back inside the release zone yet";
    frame({axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f)});
    EXPECT_FALSE(in.held(A::SteerLeft));
    frame({axis(SDL_CONTROLLER_AXIS_LEFTX, 0.7f)});
    EXPECT_TRUE(in.pressed(A::SteerRight));
    // Both axes change in one frame: x returns to the centre while y is pushed. Positive y is down
    // on an SDL stick, hence NavDown.
    frame({axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f), axis(SDL_CONTROLLER_AXIS_LEFTY, 0.9f)});
    EXPECT_TRUE(in.pressed(A::NavDown));
    EXPECT_FALSE(in.pressed(A::SteerRight));

    // The swap setting trades confirm and back.
    EXPECT_TRUE(plat::padButtonActions(SDL_CONTROLLER_BUTTON_B, true).count(A::Confirm));
    EXPECT_TRUE(plat::padButtonActions(SDL_CONTROLLER_BUTTON_A, true).count(A::Back));
    EXPECT_TRUE(plat::padButtonActions(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true).count(A::SteerLeft));
}

TEST_F(InputTest, APointerTakesTheDeviceBackFromTheKeys) {
    frame({key(true, SDLK_LEFT)});
    EXPECT_EQ(in.device, eng::Device::Keyboard);
    frame({key(false, SDLK_LEFT), button(true, 5, 5)});
    EXPECT_EQ(in.device, eng::Device::Mouse);
    tr.setView(540, 960);
    frame({button(false, 5, 5)});
    frame({finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    EXPECT_EQ(in.device, eng::Device::Touch);
    // The phone's back gesture is the back key, not a keyboard.
    frame({key(true, SDLK_AC_BACK)});
    EXPECT_TRUE(in.pressed(eng::Action::Back));
    EXPECT_EQ(in.device, eng::Device::Touch);
}

TEST_F(InputTest, FingersAreTouchesInLogicalPixels) {
    tr.setView(540, 960);  // SDL gives fingers in 0..1 of the game area
    // 0.5 of 540 by 960 is (270, 480), the very spot of the mouse event. The count of one in
    // expectTouch is what shows that the pair was not doubled.
    frame({finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f),
           // SDL's mouse made from the same finger must not add a second touch.
           button(true, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    expectTouch(TouchPhase::Began, 270, 480);
    // The second finger gets slot 1 while the first keeps slot 0. 0.6 of 540 is 324, compared with
    // a tolerance because 0.6f is not exact.
    frame({finger(SDL_FINGERDOWN, 99, 0.5f, 0.0f), finger(SDL_FINGERMOTION, 77, 0.6f, 0.5f)});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Moved);
    EXPECT_NEAR(in.touches[0].position.x, 324, 1e-3);
    EXPECT_EQ(in.touches[1].fingerId, 1);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Began);
    frame({finger(SDL_FINGERUP, 77, 0.6f, 0.5f)});
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Stationary);
    // Finger 77's slot is free once its Ended frame has passed. The newcomer stands at index 1 yet
    // has fingerId 0, so a place in the list must not be taken for a finger's id.
    frame({finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f)});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches[1].fingerId, 0) << "a new finger takes the free first slot";
}

TEST_F(InputTest, AFingersMouseFollowsItsDrag) {
    // The desktop steering reads the mouse; SDL's mouse made of a finger must
    // move with the finger, without becoming a second touch.
    tr.setView(540, 960);
    frame({finger(SDL_FINGERDOWN, 7, 0.5f, 0.6f), button(true, 270, 576, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(in.getMouseButtonDown(0));
    frame({finger(SDL_FINGERMOTION, 7, 0.3f, 0.6f), motion(162, 576, SDL_TOUCH_MOUSEID)});
    EXPECT_FLOAT_EQ(in.mousePosition.x, 162);
    EXPECT_TRUE(in.mouseHeld[0]);
    expectTouch(TouchPhase::Moved, 162, 576);
}

TEST_F(InputTest, FocusLossReleasesEverything) {
    frame({button(true, 5, 5), key(true, SDLK_DOWN)});
    // Writes into the state at once, without a frame in between. The touch becomes Canceled
    // instead of Ended, so the game can tell an interruption from a real release.
    tr.releaseAll(in);
    EXPECT_FALSE(in.mouseHeld[0]);
    EXPECT_FALSE(in.held(eng::Action::NavDown));
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Canceled);
    // The button's own release may still arrive after the focus is lost. It must neither end the
    // canceled touch a second time nor begin another.
    frame({motion(9, 9), button(false, 9, 9)});
    EXPECT_EQ(in.touchCount(), 0) << "the release after a cancel is no touch";
}

TEST(PlatformHelpers, WebAddressesAndLanguages) {
    struct Url {
        const char* url;
        bool ok;
    } urls[] = {
        {"https://example.org/cumulo", true}, {"HTTP://example.org", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},       {"https://", false},          {"https://a b", false},
        {"mailto:someone@example.org", false}};
    // The scheme is matched in any letter case, but it is not enough alone: an address with
    // nothing after it, or with a space inside, is refused too.
    for (auto& u : urls) EXPECT_EQ(plat::isWebAddress(u.url), u.ok) << u.url;
    EXPECT_EQ(plat::languagePart("es_ES"), "es");
    EXPECT_EQ(plat::languagePart("EN-us"), "en");
    EXPECT_EQ(plat::languagePart("pt"), "pt");
    EXPECT_EQ(plat::languagePart(nullptr), "");
}

TEST(MixerTest, WithoutADeviceTheGameIsSilentNotBroken) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The log is shared by the whole process, so it is emptied before lines are counted.
    eng::Log::clear();
    int rendered = 0;
    eng::MixSettings settings;
    settings.music = {"music_menu"};
    plat::Mixer m(
        [&](const std::string&) {
            ++rendered;
            return plat::ClipData{};
        },
        settings);
    EXPECT_FALSE(m.open());
    EXPECT_FALSE(m.isOpen());
    ASSERT_EQ(eng::Log::all().size(), 1u);
    EXPECT_NE(eng::Log::all()[0].find("sound"), std::string::npos);
    eng::Engine e;
    auto* src = e.scene().create("Music")->add<eng::AudioSource>();
    src->clip = "music_menu";
    src->loop = true;
    e.step(1.f / 60);
    src->play();
    // A looping source is playing by now, so a render here would show that the mixer works for a
    // device it does not have.
    m.sync(e);
    EXPECT_EQ(rendered, 0) << "nothing is synthesised for a silent game";
    EXPECT_FALSE(m.open()) << "asking again stays silent";
    EXPECT_EQ(eng::Log::all().size(), 1u) << "and says it once";

    // Opened in the background (the window's way), the outcome is the same.
    eng::Log::clear();
    plat::Mixer bg(
        [&](const std::string&) {
            ++rendered;
            return plat::ClipData{};
        },
        settings);
    bg.openInBackground();
    bg.preloadInBackground({"music_menu"});
    // Polls as a game loop would, calling sync each round. The limit of 500 rounds, at least a
    // second of waiting, turns a stuck open into a failed check below instead of a hang.
    for (int i = 0; i < 500 && bg.opening(); ++i) {
        SDL_Delay(2);
        bg.sync(e);
    }
    EXPECT_FALSE(bg.opening());
    EXPECT_FALSE(bg.isOpen());
    EXPECT_EQ(eng::Log::all().size(), 1u);
    EXPECT_EQ(rendered, 0);
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

namespace {

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// The game is told once when the window goes away (focus lost, hidden or
// minimised, in any mix) and once when it has the focus again: a pause and
// the death card's hold follow these.
TEST(SdlPlatformFocus, OneLossAndOneReturnPerAbsence) {
    plat::SdlPlatform p;
    int lost = 0, gained = 0;
    p.onFocusLost = [&] { ++lost; };
    p.onFocusGained = [&] { ++gained; };
    p.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(gained, 0) << "no loss was reported";
    p.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Minimising follows the focus loss within the same absence, so it must not report a second
    // one.
    p.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_EQ(lost, 1);
    p.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(gained, 0) << "restored, but not yet in front";
    p.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    p.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(gained, 1);
    // Hiding counts as a loss by itself, with no focus event before it, and the next focus gain
    // closes that absence.
    p.handleEvent(windowEvent(SDL_WINDOWEVENT_HIDDEN));
    p.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(gained, 2);
}

}  // namespace
