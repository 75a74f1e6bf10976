// The stack of open panels and the routing of back, pause and confirm.
#include <gtest/gtest.h>

#include "engine/ads.h"
#include "engine/panels.h"
#include "engine_fixture.h"

namespace {

using namespace cumulo_test;

// Answers each hook with a set answer and logs it; may close its own panel.
class Answers : public eng::Cloneable<Answers, eng::Behaviour> {
public:
    // Must point at a log before the first press arrives, since hear() writes through it without a
    // null check; panel() sets it.
    Log* log = nullptr;
    std::string label;
    // True ends the press here; false lets the next open panel below hear it too.
    bool takes = true;
    bool closesItself = false;
    bool onBack() override { return hear("back"); }
    bool onPause() override { return hear("pause"); }
    bool onConfirm() override { return hear("confirm"); }

private:
    // Closing and taking are independent: the line is logged first, then the panel may hide
    // itself, and the answer is still whatever takes says.
    bool hear(const char* what) {
        log->push_back(label + "." + what);
        if (closesItself) gameObject()->setActive(false);
        return takes;
    }
};

// Panels here share one log, so the order of its lines is the order in which the panels heard a
// press. take() hands over what was logged since the last call, which is why each check lists only
// the newest presses.
class PanelStackTest : public EngineTest {
protected:
    eng::GameObject* panel(const std::string& name, bool takes, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = scene().create(name, parent);
        o->add<eng::Panel>();
        o->addWith<Answers>([&](Answers& a) {
            a.log = &log;
            a.label = name;
            a.takes = takes;
        });
        return o;
    }
    // Top of the stack first. The cast is there because this helper is const while openPanels() is
    // called on a mutable engine.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (eng::GameObject* p : const_cast<eng::Engine&>(engine).openPanels()) out.push_back(p->name);
        return out;
    }
    // The key is only fed to the input; the step after it delivers it to the panels.
    void press(eng::Action a) {
        input.key(a);
        step();
    }
};

TEST_F(PanelStackTest, TheLatestShownIsOnTopAndHearsFirst) {
    panel("menu", true);
    eng::GameObject* shop = panel("shop", false);
    eng::GameObject* card = panel("card", true);
    shop->setActive(false);
    card->setActive(false);
    step();
    EXPECT_EQ(names(), (std::vector<std::string>{"menu"}));
    shop->setActive(true);
    card->setActive(true);
    // No step in between: showing a panel changes the stack at once.
    EXPECT_EQ(names(), (std::vector<std::string>{"card", "shop", "menu"}));
    press(eng::Action::Back);
    EXPECT_EQ(take(), (Log{"card.back"})) << "taken at the top: no one under it hears it";
    // Shown again: on top again.
    shop->setActive(false);
    shop->setActive(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"shop", "card", "menu"}));
    press(eng::Action::Confirm);
    // The shop does not take the press, so the card hears it next; the card does, so the menu at
    // the bottom logs nothing.
    EXPECT_EQ(take(), (Log{"shop.confirm", "card.confirm"})) << "not taken: the panel under it hears it";
    press(eng::Action::Pause);
    EXPECT_EQ(take(), (Log{"shop.pause", "card.pause"}));
}

TEST_F(PanelStackTest, APanelUnderAHiddenParentIsNotOpen) {
    eng::GameObject* menu = panel("menu", true);
    panel("dialog", true, menu);
    step();
    EXPECT_EQ(names(), (std::vector<std::string>{"dialog", "menu"}));
    menu->setActive(false);
    EXPECT_TRUE(names().empty());
    press(eng::Action::Back);
    EXPECT_TRUE(take().empty());
    // Open again before it is destroyed. Left hidden, the stack would be empty anyway and the last
    // check would prove nothing about destroy().
    menu->setActive(true);
    menu->destroy();
    step();
    EXPECT_TRUE(names().empty()) << "a destroyed panel leaves the stack";
}

TEST_F(PanelStackTest, ACardThatClosesItselfPassesThePressOn) {
    panel("shop", true);
    eng::GameObject* card = panel("card", false);
    card->get<Answers>()->closesItself = true;
    // It is the newest panel, so it would be heard first if closed panels were not passed over.
    panel("above", false)->setActive(false);  // not open: hears nothing
    step();
    press(eng::Action::Back);
    EXPECT_EQ(take(), (Log{"card.back", "shop.back"}));
    EXPECT_FALSE(card->activeSelf());
    // What a handler opens hears the next press, not this one.
    eng::GameObject* later = panel("later", true);
    later->setActive(false);
    scene().find("shop")->get<Answers>()->takes = true;
    press(eng::Action::Back);
    EXPECT_EQ(take(), (Log{"shop.back"}));
}

// While an advert has the screen the keys are its own, as on a phone.
class ShowingAdvert : public eng::AdService {
public:
    std::shared_ptr<eng::Advert> createInterstitial(const std::string&) override { return nullptr; }
    std::shared_ptr<eng::Advert> createRewarded(const std::string&) override { return nullptr; }
    Showing showing() const override {
        Showing s;
        s.active = true;
        return s;
    }
};

TEST_F(PanelStackTest, NothingHearsTheKeysUnderAnAdvert) {
    panel("menu", true);
    step();
    ShowingAdvert ad;
    // The service is a local object, so it is unset before the test ends, and before the last
    // press, which the menu must hear again.
    eng::setAdService(&ad);
    press(eng::Action::Back);
    press(eng::Action::Confirm);
    eng::setAdService(nullptr);
    EXPECT_TRUE(take().empty());
    press(eng::Action::Back);
    // One line only: the two presses made under the advert were dropped, not held back for later.
    EXPECT_EQ(take(), (Log{"menu.back"}));
}

}  // namespace

namespace {

using namespace cumulo_test;

class Taps : public eng::Cloneable<Taps, eng::Behaviour> {
public:
    int taps = 0;
    void onTapped() override { ++taps; }
};

// A dialog of buttons at reference points, like the game's.
class FocusTest : public EngineTest {
protected:
    eng::GameObject* dialog(const std::string& name) {
        eng::GameObject* o = scene().create(name);
        o->ui = true;
        o->add<eng::Panel>();
        return o;
    }
    // The Taps behaviour makes the control count as doing something; a bare Control is no focus
    // candidate.
    eng::GameObject* button(eng::GameObject* parent, const std::string& name, eng::Vec2 at) {
        eng::GameObject* b = scene().create(name, parent);
        b->ui = true;
        b->setPosition({at.x, at.y, 0});
        b->add<eng::Control>()->size = {120, 80};
        b->add<Taps>();
        return b;
    }
    std::string focus() {
        eng::GameObject* f = engine.focused();
        return f ? f->name : "";
    }
    void press(eng::Action a) {
        input.key(a);
        step();
    }
};

//    [a]       [b]
//         [c]
//   [d]             [e]
TEST_F(FocusTest, NavigationMovesToTheNearestControlThatWay) {
    eng::GameObject* p = dialog("dialog");
    // Y grows downwards: a and b form the top row and share a y, so x decides their order.
    button(p, "a", {200, 300});
    button(p, "b", {520, 300});
    button(p, "c", {360, 600});
    button(p, "d", {120, 900});
    button(p, "e", {560, 900});
    eng::GameObject* hidden = button(p, "hidden", {360, 1100});
    hidden->setActive(false);
    eng::GameObject* mute = scene().create("label only", p);  // a control that does nothing
    mute->ui = true;
    mute->add<eng::Control>();
    step();
    std::vector<std::string> order;
    for (eng::GameObject* o : engine.focusCandidates()) order.push_back(o->name);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "e"}))
        << "reading order, active, doing something";
    EXPECT_EQ(focus(), "a");
    EXPECT_FALSE(engine.focusShown()) << "no key used yet";
    press(eng::Action::NavRight);
    EXPECT_TRUE(engine.focusShown());
    EXPECT_EQ(focus(), "a") << "the first key only shows the focus";
    // Each step starts where the last one ended, so the order matters. Down from c, both d and e
    // are 300 lower, but e is 200 to the side and d 240, so e wins. Left from e goes to d, 440
    // away, although c is only about 361 away: plain distance does not decide. Up from c, a and b
    // are equally far, and a, first in reading order, gets it.
    struct Step {
        eng::Action a;
        const char* to;
    } walk[] = {{eng::Action::NavRight, "b"}, {eng::Action::NavRight, "b"},  // nothing further: stays
                {eng::Action::NavDown, "c"},  {eng::Action::NavDown, "e"},  {eng::Action::NavLeft, "d"},
                {eng::Action::NavUp, "c"},    {eng::Action::NavUp, "a"}};
    for (const Step& s : walk) {
        press(s.a);
        EXPECT_EQ(focus(), s.to);
    }
    press(eng::Action::Confirm);
    EXPECT_EQ(scene().find("a")->get<Taps>()->taps, 1) << "confirm does what a tap does";
    // A touch hides the ring; the next key shows it where it was.
    input.tap({10, 10});
    step(2);
    EXPECT_FALSE(engine.focusShown());
    // With the ring hidden, confirm only brings it back, so the tap count stays at 1.
    press(eng::Action::Confirm);
    EXPECT_EQ(scene().find("a")->get<Taps>()->taps, 1);
    EXPECT_TRUE(engine.focusShown());
}

TEST_F(FocusTest, NeighboursOverrideGeometryAndDialogsKeepTheirPlace) {
    eng::GameObject* menu = dialog("menu");
    eng::GameObject* play = button(menu, "play", {360, 600});
    eng::GameObject* shop = button(menu, "shop", {360, 900});
    button(menu, "top", {360, 200});
    // Without this the focus would start on top, which comes first in reading order.
    menu->get<eng::Panel>()->firstFocus = eng::ObjRef(play);
    // Up from the shop skips back to the top, as the scene wants it.
    shop->add<eng::FocusNeighbours>()->up = eng::ObjRef(scene().find("top"));
    step();
    EXPECT_EQ(focus(), "play");
    // The first press only shows the ring; the second moves from play to shop.
    press(eng::Action::NavDown);
    press(eng::Action::NavDown);
    EXPECT_EQ(focus(), "shop");
    press(eng::Action::NavUp);
    EXPECT_EQ(focus(), "top");
    // The ring is already showing, so both presses move: top to play, then play to shop. That
    // leaves shop as the place the menu has to remember.
    press(eng::Action::NavDown);
    press(eng::Action::NavDown);
    // A dialog over the menu takes the focus; closed, the menu has it back.
    eng::GameObject* sure = dialog("sure");
    button(sure, "yes", {200, 640});
    button(sure, "no", {520, 640});
    step();
    EXPECT_EQ(focus(), "yes");
    press(eng::Action::NavRight);
    EXPECT_EQ(focus(), "no");
    sure->setActive(false);
    step();
    // The remembered place wins over firstFocus, which would give play.
    EXPECT_EQ(focus(), "shop");
    // A screen that steers with the keys has no focus at all.
    eng::GameObject* run = dialog("run");
    // The panel on top decides: its own button gets no focus, and the focus does not fall through
    // to the menu below.
    run->get<eng::Panel>()->focusable = false;
    button(run, "pause", {650, 80});
    step();
    EXPECT_EQ(focus(), "");
    EXPECT_FALSE(engine.focusShown());
}

}  // namespace
