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
    Log* log = nullptr;
    std::string label;
    bool takes = true;
    bool closesItself = false;
    bool onBack() override { return hear("back"); }
    bool onPause() override { return hear("pause"); }
    bool onConfirm() override { return hear("confirm"); }

private:
    bool hear(const char* what) {
        log->push_back(label + "." + what);
        if (closesItself) gameObject()->setActive(false);
        return takes;
    }
};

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
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (eng::GameObject* p : const_cast<eng::Engine&>(engine).openPanels()) out.push_back(p->name);
        return out;
    }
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
    EXPECT_EQ(names(), (std::vector<std::string>{"card", "shop", "menu"}));
    press(eng::Action::Back);
    EXPECT_EQ(take(), (Log{"card.back"})) << "taken at the top: no one under it hears it";
    // Shown again: on top again.
    shop->setActive(false);
    shop->setActive(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"shop", "card", "menu"}));
    press(eng::Action::Confirm);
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
    menu->setActive(true);
    menu->destroy();
    step();
    EXPECT_TRUE(names().empty()) << "a destroyed panel leaves the stack";
}

TEST_F(PanelStackTest, ACardThatClosesItselfPassesThePressOn) {
    panel("shop", true);
    eng::GameObject* card = panel("card", false);
    card->get<Answers>()->closesItself = true;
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
    eng::setAdService(&ad);
    press(eng::Action::Back);
    press(eng::Action::Confirm);
    eng::setAdService(nullptr);
    EXPECT_TRUE(take().empty());
    press(eng::Action::Back);
    EXPECT_EQ(take(), (Log{"menu.back"}));
}

}  // namespace
