#pragma once
// A small scene for the power tests: the follow camera, the in-run powers
// panel, three power objects, the pick-up effect and the clearing sweep, and
// the headless platform fed by an input script.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/game_state.h"
#include "game/powers/poderes.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"
#include "platform/headless/headless_platform.h"
#include "support/input_script.h"
#include "support/temp_dir.h"

namespace cumulo_test {

class PowersTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    struct Power {
        eng::GameObject* obj = nullptr;
        cumulo::Poderes* poderes = nullptr;
        eng::Animator* anim = nullptr;
    };

    void SetUp() override {
        app::resetProcessState();
        cumulo::game().saveLoad.setDataDir(dir_);
        eng::Random::seed(7);
        engine.setPlatform(&platform);

        eng::GameObject* camObj = scene().create("FollowCam");
        cam = camObj->add<eng::FollowCamera>();
        cam->bias = 0.5f;
        panel = scene().create("PanelPoderJugando");
        panel->setActive(false);
        efect = scene().create("Efect");
        efect->setActive(false);
        sweep = scene().create("Limpiador");
        sweep->setActive(false);
    }

    void TearDown() override { app::resetProcessState(); }

    eng::Scene& scene() { return engine.scene(); }

    // An inactive power object that is its own whole, with a "Final" clip.
    Power makePower(const std::string& name, float tiempo = 5.0f, bool burbuja = false) {
        Power p;
        p.obj = scene().create(name);
        p.anim = p.obj->add<eng::Animator>();
        p.anim->clips["Final"] = {
            {{eng::Animator::Prop::Alpha, 1, 0, 0, 2.5f}}, eng::Animator::End::None, false};
        p.poderes = p.obj->addWith<cumulo::Poderes>([&](cumulo::Poderes& x) {
            x.tiempoPoder = tiempo;
            x.isBurbuja = burbuja;
            x.velocidadVuelo = 12.0f;
            x.Completo = p.obj;
            x._animator = p.anim;
        });
        p.obj->setActive(false);
        return p;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(frameDt);
    }
    // Runs frames until `seconds` of game time have passed.
    void run(double seconds) {
        double until = engine.time().time + seconds - 1e-9;
        while (engine.time().time < until) engine.step(frameDt);
    }
    double frameDt = kDt;  // real seconds per frame

    // Taps and slides of the first finger on the play field, a frame a phase.
    static constexpr eng::Vec2 kField{270, 576};
    void queueIdle(int frames) { input.idle(frames); }
    void queueTap() { input.tap(kField); }
    void queueSlide() { input.press(kField).moveTo(kField).release(kField); }
    // Plays every queued frame.
    void playQueued() {
        while (input.pending()) step();
    }

    // The power count in the save file, or none if it was never written.
    std::optional<int> savedPoder() {
        if (!std::filesystem::exists(dir_ + "/DatosG.Zandrel")) return std::nullopt;
        cumulo::Datos keep = *cumulo::game().saveLoad.datos;
        cumulo::game().saveLoad.LoadDataG();
        int disk = cumulo::game().saveLoad.datos->poder;
        *cumulo::game().saveLoad.datos = keep;
        return disk;
    }

    cumulo::GameState gameState;  // a fresh one for each test, made first and gone last
    eng::Engine engine;
    plat::HeadlessPlatform platform;
    cumulo_test::InputScript input{platform};
    TempDataDir data_;
    std::string dir_ = data_.path();
    eng::FollowCamera* cam = nullptr;
    eng::GameObject* panel = nullptr;
    eng::GameObject* efect = nullptr;
    eng::GameObject* sweep = nullptr;
};

}  // namespace cumulo_test
