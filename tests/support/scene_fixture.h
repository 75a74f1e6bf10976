#pragma once
// The small-scene fixture the game's test folders share: one engine stepping
// 1/100 s frames (so 0.25, 0.7 and 1.5 s are whole frames), a test platform,
// a private data directory, and clean run state and records around each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"
#include "support/temp_dir.h"

namespace cumulo_test {

template <class PlatformT>
class SceneFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 100.0;

    SceneFixture() { engine.setPlatform(&platform); }

    void SetUp() override {
        app::resetProcessState();
        cumulo::SaveLoad::setDataDir(data.path());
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
    // What a tap on the control does: onTapped on every behaviour of the object.
    static void tap(eng::GameObject* o) {
        for (std::size_t i = 0; i < o->components().size(); ++i)
            if (o->components()[i]->isBehaviour())
                static_cast<eng::Behaviour*>(o->components()[i].get())->onTapped();
    }

    TempDataDir data;
    eng::Engine engine;
    PlatformT platform;
};

}  // namespace cumulo_test
