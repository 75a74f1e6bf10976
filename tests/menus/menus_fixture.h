#pragma once
// A small scene for the menu tests: one engine, the back key pressed through
// the input script, real-time frames, and clean run state and records.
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

class MenusTest : public SceneFixture {
protected:
    void back() {
        input.key(eng::Action::Back);
        step();
    }
    float timeScale() { return engine.time().timeScale; }
};

}  // namespace cumulo_test
