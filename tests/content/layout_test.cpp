// Every text of every screen fits, in Spanish and in English, with the real
// interface font: a label stays inside its box, a button's caption stays on
// one line and clear of the icons beside it, and the captions of one row of
// buttons are drawn at one size.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/session.h"
#include "content/menus_wiring.h"
#include "content/scene.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "game/game_state.h"
#include "game/i18n/config.h"
#include "game/i18n/load_palabra.h"
#include "game/run/hud_counters.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"
#include "platform/headless/headless_platform.h"
#include "platform/render/fonts.h"

namespace {

struct Rect {
    float x0, y0, x1, y1;
    bool overlaps(const Rect& o, float gap) const {
        return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
    }
    bool contains(const Rect& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
};

Rect around(eng::Vec2 c, eng::Vec2 size) {
    return {c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
}

// What a counter shows at its widest in ordinary play: the coins of a player
// saving for the second character, a long run's pick-ups, a few dozen hearts.
std::string sampleFor(const eng::GameObject& o) {
    if (o.get<cumulo::GetRecord>() || o.get<cumulo::GetRecorrido>()) return "00000M";
    if (o.get<cumulo::GetCoin>()) return "12000";
    if (o.get<cumulo::GetPointActual>()) return "999";
    if (o.get<cumulo::GetCorazon>() || o.get<cumulo::GetPoderes>()) return "99";
    return {};
}

class LayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(fonts.open(&err)) << err;
        app::resetProcessState();
        eng::Resources::setRoots({CUMULO_TEST_ASSETS});
        eng::Random::seed(1);
        engine.setPlatform(&platform);
        cumulo::game().deviceLanguage.set(GetParam());
        cumulo::game().config.Load();
        ASSERT_TRUE(cumulo::game().config.idioma) << "no language file for " << GetParam();
        cumulo::content::buildScene(engine.scene());
        cumulo::content::finishMenus(engine.scene());
    }
    void TearDown() override { app::resetProcessState(); }

    // The text a label shows in this language, bound or not yet bound.
    std::string textOf(const eng::GameObject& o) {
        const auto* l = o.get<eng::TextLabel>();
        if (const auto* p = o.get<cumulo::LoadPalabra>())
            if (const std::string* t = cumulo::game().config.idioma->find(p->palabraLoad)) return *t;
        std::string sample = sampleFor(o);
        return sample.empty() ? l->text : sample;
    }

    void walk(const eng::GameObject& o, bool ui, std::vector<const eng::GameObject*>& out) {
        ui = ui || o.ui;
        if (ui && o.get<eng::TextLabel>()) out.push_back(&o);
        for (auto& c : o.children()) walk(*c, ui, out);
    }

    cumulo::GameState gameState;  // a fresh one for each test, made first and gone last
    plat::Fonts fonts;
    eng::Engine engine;
    plat::HeadlessPlatform platform;
};

TEST_P(LayoutTest, EveryLabelFitsItsBoxAndItsRow) {
    std::vector<const eng::GameObject*> labels;
    for (auto& r : engine.scene().roots()) walk(*r, false, labels);
    ASSERT_GT(labels.size(), 40u);

    std::ostringstream faults;
    // Caption sizes per row of buttons: (the buttons' parent, their height on
    // screen, the caption's height in its button).
    std::map<std::tuple<const eng::GameObject*, int, int>, std::vector<std::pair<std::string, int>>> rows;
    int checked = 0;
    for (const eng::GameObject* o : labels) {
        const auto* l = o->get<eng::TextLabel>();
        std::string text = textOf(*o);
        if (text.empty()) continue;
        ++checked;
        int px = static_cast<int>(std::lround(l->fontSize));
        int outline = static_cast<int>(std::lround(l->outlineWidth));
        plat::TextLayout t = plat::layoutText(fonts, text, l->box.x, l->box.y, px, l->bold, outline);
        const std::string who = o->name + " \"" + text + "\"";
        if (!t.fits || t.width > l->box.x + 0.5f || t.height > l->box.y + 0.5f)
            faults << who << " overflows its box " << l->box.x << "x" << l->box.y << "\n";

        eng::Vec2 c = o->position().xy();
        float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
        float x = c.x - w / 2;
        if (l->align == eng::TextAlign::Left) x = c.x - l->box.x / 2;
        if (l->align == eng::TextAlign::Right) x = c.x + l->box.x / 2 - w;
        Rect drawn{x, c.y - h / 2, x + w, c.y + h / 2};

        const eng::GameObject* parent = o->parent();
        bool caption = parent && parent->get<eng::Control>() && parent->get<eng::Sprite>();
        if (caption) {
            if (t.lines.size() > 1) faults << who << " wraps inside its button\n";
            const eng::GameObject* row = parent->parent();
            int y = static_cast<int>(std::lround(parent->position().y));
            int dy = static_cast<int>(std::lround(c.y - parent->position().y));
            rows[{row, y, dy}].push_back({who, t.fontPx});
        }
        // Icons beside it: pictures among its siblings that are not its background.
        if (!parent) continue;
        for (auto& sib : parent->children()) {
            if (sib.get() == o || !sib->get<eng::Sprite>() || !sib->activeSelf()) continue;
            const auto* s = sib->get<eng::Sprite>();
            if (s->sprite.empty()) continue;
            Rect icon = around(sib->position().xy(), s->size);
            if (icon.contains(drawn)) continue;  // a plate the text sits on
            if (drawn.overlaps(icon, 4.0f)) faults << who << " touches the icon " << sib->name << "\n";
        }
    }
    for (auto& [key, members] : rows)
        for (auto& [who, px] : members)
            if (px != members.front().second)
                faults << who << " is drawn at " << px << " px beside " << members.front().first << " at "
                       << members.front().second << " px\n";
    EXPECT_GT(checked, 40);
    EXPECT_EQ(faults.str(), "") << "language " << GetParam();
}

// A captioned button sits inside its card, clear of the card's frame: the
// frame's inner line lies about 17 px in from the edge.
TEST_P(LayoutTest, EveryButtonStaysInsideItsCard) {
    constexpr float kFrame = 20;
    std::ostringstream faults;
    int checked = 0;
    std::vector<const eng::GameObject*> stack;
    for (auto& r : engine.scene().roots()) stack.push_back(r.get());
    while (!stack.empty()) {
        const eng::GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->children()) stack.push_back(c.get());
        const eng::GameObject* card = o->child(o->name + "Marco");
        if (!card || !card->get<eng::Sprite>()) continue;
        Rect inner = around(card->position().xy(), card->get<eng::Sprite>()->size);
        inner = {inner.x0 + kFrame, inner.y0 + kFrame, inner.x1 - kFrame, inner.y1 - kFrame};
        for (auto& b : o->children()) {
            if (!b->get<eng::Control>() || !b->get<eng::Sprite>() || !b->child(b->name + "Texto")) continue;
            ++checked;
            if (!inner.contains(around(b->position().xy(), b->get<eng::Sprite>()->size)))
                faults << b->name << " reaches the frame of " << o->name << "\n";
        }
    }
    EXPECT_GT(checked, 10);
    EXPECT_EQ(faults.str(), "") << "language " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LayoutTest, ::testing::Values("es", "en"));

}  // namespace
