#pragma once
// The small-scene fixture the game's test folders share: one engine stepping
// 1/100 s frames (so 0.25, 0.7 and 1.5 s are whole frames), the headless
// platform fed by an input script, a private data directory, and a fresh game
// state (run state, records, settings) for each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"
#include "platform/headless/headless_platform.h"
#include "support/input_script.h"
#include "support/temp_dir.h"

namespace cumulo_test {

class SceneFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 100.0;

    SceneFixture() { engine.setPlatform(&platform); }

    void SetUp() override {
        app::resetProcessState();
        cumulo::game().saveLoad.setDataDir(data.path());
    }
    void TearDown() override { app::resetProcessState(); }

    eng::Scene& scene() { return engine.scene(); }
    eng::GameObject* make(const std::string& name, eng::GameObject* parent = nullptr) {
        return scene().create(name, parent);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(kDt);
    }
    // Advances by whole frames.
    void seconds(double s) { step(static_cast<int>(s / kDt + 0.5)); }
    // A press at the control's centre and its release on the next frame,
    // through the engine's routing: a covered, inactive or locked control
    // takes nothing, as on the screen.
    void tap(eng::GameObject* o) {
        ASSERT_NE(o, nullptr);
        input.tap(InputScript::centreOf(engine, *o));
        step(2);
    }
    void tap(const std::string& name) { tap(scene().findAnyByName(name)); }
    // An interface control of its own size, each at its own place on the
    // screen so that no two made here overlap.
    eng::GameObject* button(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = make(name, parent);
        o->ui = true;
        o->add<eng::Control>()->size = {kButton, kButton};
        const int column = buttons_ % 10, row = buttons_ / 10;
        ++buttons_;
        eng::Vec3 base = parent ? parent->position() : eng::Vec3{};
        o->setLocalPosition({60 + 60.0f * column - base.x, 60 + 60.0f * row - base.y, 0});
        return o;
    }

    cumulo::GameState gameState;  // a fresh one for each test, made first and gone last
    TempDataDir data;
    eng::Engine engine;
    plat::HeadlessPlatform platform;
    InputScript input{platform};

private:
    static constexpr float kButton = 40;
    int buttons_ = 0;
};

}  // namespace cumulo_test
