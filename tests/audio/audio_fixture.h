#pragma once
// Shared set-up for the audio and backdrop tests: one engine at 60 frames a
// second, a fresh game state (run state, settings, records), and a private
// save directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "support/temp_dir.h"

namespace cumulo_test {

class AudioTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        app::resetProcessState();
        cumulo::game().saveLoad.setDataDir(dir_);
    }
    void TearDown() override { app::resetProcessState(); }

    eng::Scene& scene() { return engine.scene(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(kDt);
    }
    // Whole frames covering `seconds` of game time at the fixture's rate.
    void run(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }
    double now() { return engine.time().time; }

    cumulo::GameState gameState;  // a fresh one for each test, made first and gone last
    eng::Engine engine;
    TempDataDir data_;
    std::string dir_ = data_.path();
};

}  // namespace cumulo_test
