// The pad's traded buttons: a file of their own, read back at the next
// launch, a broken one kept aside; the switch shows only to a pad.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/panels.h"
#include "game/game_state.h"
#include "game/menus/pad_settings.h"
#include "menus_fixture.h"

namespace {

using cumulo::game;
using cumulo::PadSettings;

// Checks the traded buttons from two sides: as a setting that outlives its object through a file,
// and as a switch that appears when the settings open under a pad. Both meet in
// game().padSettings, which a tap on the switch changes. Assigning a fresh PadSettings stands for
// a new launch, while the fixture's helpers read the file directly to check exactly what was
// written.
class PadSettingsTest : public cumulo_test::MenusTest {
protected:
    std::string path() { return data.path() + PadSettings::kFile; }
    // Returns the whole file, newline included; a missing file gives an empty string, so a write
    // that never happened shows up as a mismatch.
    std::string text() {
        std::ifstream f(path());
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(PadSettingsTest, KeptInItsOwnFileAndABrokenOneKeptAside) {
    EXPECT_FALSE(game().padSettings.swapped()) << "off by default";
    game().padSettings.set(true);
    EXPECT_EQ(text(), "1\n");
    game().padSettings = PadSettings{};
    EXPECT_TRUE(game().padSettings.swapped()) << "read back at the next launch";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next object reads it.
    std::ofstream(path()) << "both\n";
    game().padSettings = PadSettings{};
    EXPECT_FALSE(game().padSettings.swapped()) << "a broken file falls back to the default";
    game().padSettings.set(false);
    EXPECT_EQ(text(), "0\n");
    int aside = 0;
    // rfind from position 0 can match only at the start of the name, which makes it a prefix test;
    // each match adds 1.
    for (const auto& e : std::filesystem::directory_iterator(data.path()))
        aside += e.path().filename().string().rfind("pad.setting.unreadable-", 0) == 0;
    EXPECT_EQ(aside, 1) << "what could not be read is kept, not written over";
}

TEST_F(PadSettingsTest, TheSwitchShowsToAPadAndTradesTheButtons) {
    eng::GameObject* settings = make("settings");
    settings->ui = true;
    int made = 0;
    settings->addWith<cumulo::PadSwapShown>([&](cumulo::PadSwapShown& s) {
        s.make = [&] {
            ++made;
            eng::GameObject* b = make("swap", settings);
            // The label has to exist before the button behaviour is added, because that callback
            // looks it up on the same object.
            b->add<eng::TextLabel>();
            b->addWith<cumulo::PadSwapButton>([&](cumulo::PadSwapButton& p) {
                p.caption = eng::CompRef<eng::TextLabel>(b->get<eng::TextLabel>());
            });
            return b;
        };
    });
    settings->setActive(false);
    step();
    settings->setActive(true);
    EXPECT_EQ(made, 0) << "opened by touch: nothing to show";
    settings->setActive(false);
    // Changed while the settings are hidden, and no step follows the opening: the switch must
    // exist as soon as setActive returns.
    engine.input().device = eng::Device::Pad;
    settings->setActive(true);
    ASSERT_EQ(made, 1);
    eng::GameObject* swap = scene().find("swap");
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->get<eng::TextLabel>()->text, "A");
    swap->get<cumulo::PadSwapButton>()->onTapped();
    EXPECT_EQ(swap->get<eng::TextLabel>()->text, "B");
    EXPECT_TRUE(game().padSettings.swapped());
    settings->setActive(false);
    engine.input().device = eng::Device::Keyboard;
    settings->setActive(true);
    EXPECT_FALSE(swap->activeSelf()) << "opened by keys: hidden again";
    EXPECT_EQ(made, 1);
}

}  // namespace
