#pragma once
// A small scene for the run tests: one engine stepping 1/100 s frames (so
// 1.5 s and 0.25 s are whole frames), a private data directory and clean
// run state and records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace cumulo_test {

class QuietPlatform : public eng::Platform {
  public:
    void pollInput(eng::InputState& in) override {
        in.clearEdges();
        in.keysHeld = held;
    }
    std::set<eng::Key> held;
};

class RunDataDir {
  public:
    RunDataDir() {
        static int serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("cumulo_run_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(dir_);
    }
    ~RunDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    RunDataDir(const RunDataDir&) = delete;
    RunDataDir& operator=(const RunDataDir&) = delete;
    std::string path() const { return dir_.string(); }
    bool has(const std::string& file) const { return std::filesystem::exists(dir_ / file); }

  private:
    std::filesystem::path dir_;
};

// Counts the activations of its object.
class Activations : public eng::Cloneable<Activations, eng::Behaviour> {
  public:
    int* count = nullptr;
    void onActivated() override {
        if (count) ++*count;
    }
};

class RunTest : public ::testing::Test {
  protected:
    static constexpr double kDt = 1.0 / 100.0;

    RunTest() { engine.setPlatform(&platform); }

    void SetUp() override {
        cumulo::PartidaActual::RestoreInitial();
        cumulo::SaveLoad::ResetRecords();
        cumulo::SaveLoad::setDataDir(data.path());
        cumulo::ConfigEstatic::isSonido = true;
        eng::Log::clear();
    }
    void TearDown() override {
        cumulo::SaveLoad::ResetRecords();
        cumulo::SaveLoad::setDataDir("");
        cumulo::PartidaActual::RestoreInitial();
    }

    eng::Scene& scene() { return engine.scene(); }
    eng::GameObject* make(const std::string& name, eng::GameObject* parent = nullptr) {
        return scene().create(name, parent);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(kDt);
    }
    void seconds(double s) { step(static_cast<int>(s / kDt + 0.5)); }
    // What a tap on the control does: onTapped on every behaviour of the object.
    static void tap(eng::GameObject* o) {
        for (std::size_t i = 0; i < o->components().size(); ++i)
            if (o->components()[i]->isBehaviour())
                static_cast<eng::Behaviour*>(o->components()[i].get())->onTapped();
    }
    // A hazard whose collider overlaps `at` from the next contact phase on.
    eng::GameObject* hazard(eng::Vec3 at, const std::string& tag = "Malo",
                            eng::GameObject* parent = nullptr) {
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

    RunDataDir data;
    eng::Engine engine;
    QuietPlatform platform;
};

}  // namespace cumulo_test
