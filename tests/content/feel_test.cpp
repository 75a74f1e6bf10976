// The crash is felt: the view shakes for a moment; a hazard that goes by
// close leaves a flourish; neither under the reduced-motion switch (saved
// beside the ghost's, never in the records).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/console.h"
#include "app/session.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/near_miss.h"
#include "platform/headless/headless_platform.h"
#include "support/launch.h"
#include "support/temp_dir.h"

namespace {

class Launch : public cumulo_test::Launch {
public:
    using cumulo_test::Launch::Launch;
    // How far the view swung sideways over the next `frames` frames.
    float swing(int frames) {
        float most = 0;
        eng::GameObject* cam = engine.scene().findAnyByName("FollowCam");
        for (int i = 0; i < frames; ++i) {
            run("frames 1");
            most = std::max(most, std::fabs(cam->position().x));
        }
        return most;
    }
};

class FeelTest : public ::testing::Test {
protected:
    void TearDown() override { app::resetProcessState(); }
    cumulo::GameState gameState;
    cumulo_test::TempDataDir data;
};

TEST_F(FeelTest, ACrashShakesTheViewForAMomentUnlessLessMotionIsChosen) {
    {
        Launch g(data.path());
        ASSERT_EQ(g.run("set datos.hasJugado true\nset datos.corazon 0\nframes 2\ntap BotonJugar\nwait 3"), "");
        EXPECT_EQ(g.swing(30), 0.0f);  // flying: still
        ASSERT_EQ(g.run("spawn-hazard"), "");
        EXPECT_GT(g.swing(12), 0.05f);
        g.swing(30);
        EXPECT_EQ(g.swing(10), 0.0f);  // over, and back in place
        // The switch, in the settings; it is kept for the next launch.
        ASSERT_EQ(g.run("wait 10\ntap BotonInicio\ntap BotonConfiguracion\ntap BotonMovimiento"), "");
        ASSERT_TRUE(cumulo::replayState().reducedMotion.enabled());
    }
    std::ifstream f(std::filesystem::path(data.path()) / "motion.setting");
    std::string text((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(text, "1\n");
    app::resetProcessState();
    cumulo::GameState again;
    Launch g(data.path());
    ASSERT_EQ(
        g.run("set datos.hasJugado true\nset datos.corazon 0\nframes 2\ntap BotonJugar\nwait 3\nspawn-hazard"),
        "");
    EXPECT_EQ(g.swing(40), 0.0f);
}

// A hazard a little to the side of the character's column, just ahead: the
// climb takes the character past it.
void hazardBeside(Launch& g, float gap) {
    eng::Scene& s = g.engine.scene();
    eng::GameObject* p = s.findAnyByName("PlayerJugador1");
    eng::GameObject* h = s.create("PeligroCerca", s.findWithTag("GameJugando"));
    h->tag = "Malo";
    auto* c = h->add<eng::Collider>();
    c->size = {0.6f, 0.6f};
    h->setPosition({p->position().x + 0.45f + gap + 0.3f, p->position().y + 1.5f, 0});
}

TEST_F(FeelTest, AHazardGoingByCloseLeavesAFlourishAFarOneDoesNot) {
    struct Case {
        float gap;
        bool lessMotion;
        int flourishes;
    };
    for (const Case c : {Case{0.2f, false, 1}, Case{1.2f, false, 0}, Case{0.2f, true, 0}}) {
        app::resetProcessState();
        cumulo::GameState state;
        cumulo_test::TempDataDir dir;
        Launch g(dir.path());
        ASSERT_EQ(g.run("set datos.hasJugado true\nframes 2\ntap BotonJugar\nwait 2"), "");
        if (c.lessMotion) cumulo::replayState().reducedMotion.set(true);
        auto* n = g.engine.scene().findAnyByName("PlayerJugador1")->get<cumulo::NearMiss>();
        ASSERT_NE(n, nullptr);
        const int before = n->shown;
        hazardBeside(g, c.gap);
        ASSERT_EQ(g.run("wait 1"), "");
        EXPECT_EQ(n->shown - before, c.flourishes) << "gap " << c.gap << (c.lessMotion ? ", less motion" : "");
        EXPECT_TRUE(cumulo::game().partidaActual.conVida);
    }
}

}  // namespace
