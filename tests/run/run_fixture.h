#pragma once
// A small scene for the run tests: one engine stepping 1/100 s frames (so
// 1.5 s and 0.25 s are whole frames), a private data directory and clean
// run state and records.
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

using RunDataDir = TempDataDir;

// Counts the activations of its object.
class Activations : public eng::Cloneable<Activations, eng::Behaviour> {
public:
    int* count = nullptr;
    void onActivated() override {
        if (count) ++*count;
    }
};

class RunTest : public SceneFixture {
protected:
    // A hazard whose collider overlaps `at` from the next contact phase on.
    eng::GameObject* hazard(eng::Vec3 at, const std::string& tag = "Malo", eng::GameObject* parent = nullptr) {
        eng::GameObject* h = make("Peligro", parent);
        h->tag = tag;
        h->setPosition(at);
        h->add<eng::Collider>()->size = {0.5f, 0.5f};
        return h;
    }
    int countNamed(const std::string& name) {
        int n = 0;
        scene().forEach([&](eng::GameObject& o) {
            n += o.name == name;
            return true;
        });
        return n;
    }
    bool savedDatos() const { return data.has("DatosG.Zandrel"); }
};

}  // namespace cumulo_test
