#pragma once
// A small scene for the world tests: one engine, a fresh game state (the run
// state at its start values), a fixed random seed, and helpers to step game time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/game_state.h"

namespace cumulo_test {

class WorldTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        app::resetProcessState();
        eng::Random::seed(20240611);
    }
    void TearDown() override { app::resetProcessState(); }

    eng::Scene& scene() { return engine.scene(); }
    double now() { return engine.time().time; }

    void step(int frames = 1, double dt = kDt) {
        for (int i = 0; i < frames; ++i) engine.step(dt);
    }
    // Whole frames covering `seconds` of game time.
    void run(double seconds) {
        int frames = static_cast<int>(seconds / kDt + 0.5);
        step(frames);
    }

    // A bare template: a root with a name, optionally tagged.
    static eng::TemplatePtr bare(const std::string& name, const std::string& tag = {}) {
        auto t = std::make_shared<eng::Template>(name);
        t->root()->tag = tag;
        return t;
    }

    static std::vector<eng::GameObject*> kids(const eng::GameObject* o) {
        std::vector<eng::GameObject*> out;
        for (auto& c : o->children())
            if (!c->destroyPending()) out.push_back(c.get());
        return out;
    }

    eng::GameObject* anchorAt(eng::Vec3 p, const std::string& name = "Ancla") {
        eng::GameObject* a = scene().create(name);
        a->setLocalPosition(p);
        return a;
    }

    cumulo::GameState gameState;  // a fresh one for each test, made first and gone last
    eng::Engine engine;
};

}  // namespace cumulo_test
