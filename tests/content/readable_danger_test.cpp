// Danger that reads at a glance, measured on rendered frames of scripted
// moments of a run, by day, in the evening and at night:
// - every hazard stands out from the sky right behind it: a quarter of its
//   pixels (its light or its dark parts) at 3:1 or more of luminance
//   contrast against what is behind them;
// - nothing drawn above a warning marker or the character covers it (its
//   own power forms aside).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/session.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/world/background_time.h"
#include "platform/headless/headless_platform.h"
#include "platform/render/draw_list.h"
#include "platform/render/scene_renderer.h"
#include "support/launch.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Look = cumulo::CambioTiempo::Look;

class Launch : public cumulo_test::Launch {
public:
    explicit Launch(const std::string& dataDir) : cumulo_test::Launch(dataDir, 3) {}
    // The frame as drawn, ARGB a pixel.
    std::vector<Uint32> shoot() {
        const std::string png = (fs::path(dir) / "frame.png").string();
        std::string err;
        EXPECT_TRUE(plat::saveScreenshot(engine, png, &err)) << err;
        std::vector<Uint32> px;
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (!raw) return px;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) px.push_back(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
        SDL_FreeSurface(s);
        return px;
    }
};

// The draw list's order, with rasters of any size: only the order and the
// objects matter here.
class AnyRasters : public plat::RasterSource {
public:
    const plat::RasterLayout* picture(const std::string&, int w, int h, bool, const plat::PixelRect*) override {
        held_.push_back({});
        held_.back().w = held_.back().fullW = w;
        held_.back().h = held_.back().fullH = h;
        return &held_.back();
    }
    const plat::RasterLayout* text(const eng::TextLabel&, int, int, float, float) override {
        held_.push_back({});
        held_.back().w = held_.back().fullW = 10;
        held_.back().h = held_.back().fullH = 10;
        return &held_.back();
    }

private:
    std::vector<plat::RasterLayout> held_ = std::vector<plat::RasterLayout>();
};

double luminance(Uint32 p) {
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin((p >> 16) & 0xff) + 0.7152 * lin((p >> 8) & 0xff) + 0.0722 * lin(p & 0xff);
}

double ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

bool differs(Uint32 a, Uint32 b) {
    for (int sh : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> sh) & 0xff) - static_cast<int>((b >> sh) & 0xff)) > 6) return true;
    return false;
}

// Hides (or shows again) what an object and its children draw.
void forEachDrawn(eng::GameObject* o, const std::function<void(eng::GameObject&)>& f) {
    f(*o);
    for (auto& c : o->children()) forEachDrawn(c.get(), f);
}
struct Hider {
    std::vector<std::pair<eng::Sprite*, bool>> sprites;
    std::vector<std::pair<eng::TextLabel*, float>> labels;
    // Only the object's own picture (the character without its jets and
    // power looks), or with `all` everything under it too.
    void hide(eng::GameObject* o, bool all = true) {
        forEachDrawn(o, [&](eng::GameObject& g) {
            if (!all && &g != o) return;
            if (auto* s = g.get<eng::Sprite>()) {
                sprites.emplace_back(s, s->visible);
                s->visible = false;
            }
            if (auto* l = g.get<eng::TextLabel>()) {
                labels.emplace_back(l, l->color.a);
                l->color.a = 0;
            }
        });
    }
    ~Hider() {
        for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) it->first->visible = it->second;
        for (auto it = labels.rbegin(); it != labels.rend(); ++it) it->first->color.a = it->second;
    }
};

bool within(const eng::GameObject* o, const eng::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// A hazard's picture: the object tagged "Malo" and the untagged pieces that
// travel with it (a shot's trail and ring).
std::vector<eng::GameObject*> hazardPieces(eng::GameObject* h) {
    std::vector<eng::GameObject*> out{h};
    if (eng::GameObject* p = h->parent(); p && p->tag.empty())
        for (auto& c : p->children())
            if (c.get() != h && c->tag.empty() && c->children().empty()) out.push_back(c.get());
    return out;
}

class ReadableDangerTest : public ::testing::Test {
protected:
    void TearDown() override { app::resetProcessState(); }
    cumulo::GameState gameState;
    cumulo_test::TempDataDir data;

    void setLook(Launch& g, Look look) {
        cumulo::CambioTiempo* t = cumulo::CambioTiempo::inScene();
        ASSERT_NE(t, nullptr);
        cumulo::CambioTiempo::Snapshot s = t->snapshot();
        s.look = look;
        s.left = 1000;
        s.nextNight = look != Look::Night;
        t->restore(s);
        ASSERT_EQ(g.run("frames 1"), "");
    }

    // Every hazard on screen against the sky behind it.
    std::string contrastFaults(Launch& g, const char* moment) {
        std::ostringstream faults;
        const std::vector<Uint32> all = g.shoot();
        int seen = 0;
        for (eng::GameObject* h : g.engine.scene().findAllWithTag("Malo")) {
            std::vector<Uint32> behind;
            {
                Hider hide;
                for (eng::GameObject* piece : hazardPieces(h)) hide.hide(piece);
                behind = g.shoot();
            }
            std::vector<double> mine;
            double back = 0;
            for (std::size_t i = 0; i < all.size() && i < behind.size(); ++i)
                if (differs(all[i], behind[i])) {
                    mine.push_back(luminance(all[i]));
                    back += luminance(behind[i]);
                }
            if (mine.size() < 40) continue;  // off the screen, or nearly
            ++seen;
            back /= static_cast<double>(mine.size());
            std::sort(mine.begin(), mine.end());
            const std::size_t q = mine.size() / 4;
            double dark = 0, light = 0;
            for (std::size_t i = 0; i < q; ++i) {
                dark += mine[i];
                light += mine[mine.size() - 1 - i];
            }
            dark /= static_cast<double>(q);
            light /= static_cast<double>(q);
            const double best = std::max(ratio(dark, back), ratio(light, back));
            if (best < 3.0)
                faults << moment << ": " << h->name << " (of " << (h->parent() ? h->parent()->name : "-")
                       << ") stands " << best << ":1 from the sky behind it\n";
        }
        EXPECT_GT(seen, 0) << moment << ": no hazard on screen to measure";
        return faults.str();
    }

    // Nothing drawn above a warning marker or the character covers it.
    std::string overlapFaults(Launch& g, const char* moment) {
        std::ostringstream faults;
        AnyRasters rasters;
        std::vector<plat::DrawItem> list;
        plat::buildDrawList(g.engine, rasters, {}, list);
        eng::GameObject* player = g.engine.scene().findAnyByName("PlayerJugador1");
        auto ownForm = [&](const eng::GameObject* o) {
            for (const eng::GameObject* a = o; a; a = a->parent())
                if (a == player || a->tag == "Rocket" || a->tag == "MiniRocket") return true;
            return false;
        };
        const std::vector<Uint32> all = g.shoot();
        std::vector<eng::GameObject*> targets;
        for (const char* n : {"MarcaPeligro1", "MarcaPeligro2", "MarcaPeligro3"})
            if (eng::GameObject* o = g.engine.scene().findAnyByName(n); o && o->activeInHierarchy())
                targets.push_back(o);
        if (player && player->activeInHierarchy()) targets.push_back(player);
        for (eng::GameObject* t : targets) {
            // What is drawn after it, its own pieces and forms aside.
            std::size_t at = list.size();
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].object == t) at = i;
            std::set<eng::GameObject*> above;
            for (std::size_t i = at + 1; i < list.size(); ++i) {
                auto* o = const_cast<eng::GameObject*>(list[i].object);
                if (o && !within(o, t) && !(t == player && ownForm(o))) above.insert(o);
            }
            // With nothing over it, then without it either: its whole footprint.
            std::vector<Uint32> uncovered, without;
            {
                Hider hide;
                for (eng::GameObject* o : above) hide.hide(o);
                uncovered = g.shoot();
                hide.hide(t, false);
                without = g.shoot();
            }
            std::size_t footprint = 0, covered = 0;
            for (std::size_t i = 0; i < all.size() && i < without.size() && i < uncovered.size(); ++i) {
                if (!differs(uncovered[i], without[i])) continue;  // not the target's pixel
                ++footprint;
                if (differs(all[i], uncovered[i])) ++covered;
            }
            if (footprint > 0 && covered * 50 > footprint)  // more than 2 % of it
                faults << moment << ": " << t->name << " is covered on " << covered << " of its " << footprint
                       << " pixels\n";
        }
        return faults.str();
    }
};

TEST_F(ReadableDangerTest, HazardsStandOutAndNothingCoversWarningsOrTheCharacter) {
    Launch g(data.path());
    // Seed 3: 72 s in, the first alien is firing, its missiles are in the
    // lanes and the warnings are up.
    ASSERT_EQ(g.run("set datos.hasJugado true\nset datos.corazon 9\nframes 2\ntap BotonJugar\nbot on "
                    "nopowers\nwait 72\nbot off"),
              "");
    g.engine.time().timeScale = 0;  // the moment holds while it is measured
    std::string faults;
    for (auto [look, name] : {std::pair{Look::Day, "day"}, {Look::Evening, "evening"}, {Look::Night, "night"}}) {
        setLook(g, look);
        faults += contrastFaults(g, name);
        faults += overlapFaults(g, name);
    }
    // A power fired: its pop-up and its effects over a busy lane.
    g.engine.time().timeScale = 1;
    ASSERT_EQ(g.run("doubletap\nframes 20"), "");
    g.engine.time().timeScale = 0;
    faults += overlapFaults(g, "power");
    EXPECT_EQ(faults, "");
}

// Early in a run, a power fired under the first warnings: its pop-up, its
// burst and the coins around it. The moment of the screen tour, played up to
// its double tap (its pictures left out).
TEST_F(ReadableDangerTest, APowerFiredUnderTheFirstWarningsCoversNeitherThemNorTheCharacter) {
    Launch g(data.path());
    std::ifstream tour(fs::path(CUMULO_TEST_ASSETS).parent_path() / "scripts" / "screens.cumulo");
    ASSERT_TRUE(tour.good());
    std::string line, script;
    while (std::getline(tour, line)) {
        if (line.rfind("screenshot", 0) == 0) continue;
        script += line + "\n";
        if (line == "doubletap") break;
    }
    ASSERT_EQ(g.run(script), "");
    std::string faults;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(g.run("frames 5"), "");
        g.engine.time().timeScale = 0;
        faults += overlapFaults(g, ("power +" + std::to_string(5 * (i + 1)) + " frames").c_str());
        g.engine.time().timeScale = 1;
    }
    EXPECT_EQ(faults, "");
}

}  // namespace
