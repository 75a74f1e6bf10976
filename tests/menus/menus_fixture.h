#pragma once
// A small scene for the menu tests: one engine, a platform whose back key the
// test presses, real-time frames, and clean run state and records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"
#include "support/scene_fixture.h"

namespace cumulo_test {

class KeyPlatform : public eng::Platform {
public:
    bool backNext = false;
    bool quitCalled = false;
    void pollInput(eng::InputState& in) override {
        in.clearEdges();
        if (backNext) in.keysDown.insert(eng::Key::Back);
        backNext = false;
    }
    void quit() override { quitCalled = true; }
};

class MenusTest : public SceneFixture<KeyPlatform> {
protected:
    void back() {
        platform.backNext = true;
        step();
    }
    float timeScale() { return engine.time().timeScale; }
};

}  // namespace cumulo_test
