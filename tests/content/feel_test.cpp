// The crash is felt: the view shakes for a moment, and stays still under the
// reduced-motion switch (saved beside the ghost's, never in the records).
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
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

namespace {

class Launch {
public:
    explicit Launch(const std::string& dataDir) {
        platform.dataDirectory = dataDir;
        engine.screenWidth = 540;
        engine.screenHeight = 960;
        app::SessionSetup setup;
        setup.assets = CUMULO_TEST_ASSETS;
        setup.dataDir = dataDir;
        setup.seed = 1;
        session.start(setup);
        console = &session.openConsole(platform, out);
    }
    std::string run(const std::string& script) {
        std::istringstream in(script);
        std::string line;
        while (std::getline(in, line)) {
            try {
                console->runLine(line);
            } catch (const app::ScriptError& e) {
                return line + ": " + e.message;
            }
        }
        return {};
    }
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

    plat::HeadlessPlatform platform;
    app::Session session{platform};
    eng::Engine& engine = session.engine();
    std::ostringstream out;
    app::Console* console = nullptr;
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

}  // namespace
