#pragma once
// Shared set-up for the reward, advert and rating tests: one engine with the
// recording headless platform, the simulated advert network (advanced by the
// test, not by a scene), a local clock the test sets, and a fresh game state
// with its records in a private data directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/session.h"
#include "engine/ads.h"
#include "engine/datetime.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "platform/ads/simulated_ads.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

namespace rewards_test {

inline std::int64_t unixAt(int y, int mo, int d, int h, int mi, int s = 0) {
    return *eng::DateTime::fromLocal(y, mo, d, h, mi, s)->toUnixTicks();
}

class RewardsTest : public ::testing::Test {
protected:
    RewardsTest() { engine.setPlatform(&platform); }

    void SetUp() override {
        app::resetProcessState();
        setNow(2026, 3, 10, 12, 0);
        eng::DateTime::setNowProvider([this] { return nowUnix; });
        cumulo::game().saveLoad.setDataDir(dir_.string());
        ASSERT_TRUE(plat::SimulatedAds::setMode("fill"));
    }
    void TearDown() override { app::resetProcessState(); }

    static plat::SimulatedAds& ads() { return plat::SimulatedAds::instance(); }
    // Real time passing for the advert network only (no engine frame).
    static void pump(double seconds) {
        // Steps small enough that every event lands in its own update.
        while (seconds > 1e-9) {
            double d = seconds < 0.1 ? seconds : 0.1;
            ads().update(d);
            seconds -= d;
        }
        ads().update(0);
    }
    void setNow(int y, int mo, int d, int h, int mi, int s = 0) { nowUnix = unixAt(y, mo, d, h, mi, s); }
    eng::DateTime now() const { return eng::DateTime::fromUnixTicks(nowUnix); }
    bool hasFile(std::string_view name) const {
        return std::filesystem::exists(dir_.string() + std::string(name));
    }
    void removeFiles() {
        for (auto f :
             {cumulo::SaveLoad::FileDatos, cumulo::SaveLoad::FileFechas, cumulo::SaveLoad::FileEvaluador})
            std::filesystem::remove(dir_.string() + std::string(f));
    }
    // A scene object in the current engine (the first step begins the scene).
    eng::GameObject* make(const std::string& name, eng::GameObject* parent = nullptr) {
        return engine.scene().create(name, parent);
    }
    void frame(double dt = 1.0 / 60) { engine.step(dt); }

    cumulo::GameState gameState;  // a fresh one for each test, made first and gone last
    eng::Engine engine;
    plat::HeadlessPlatform platform;
    std::int64_t nowUnix = 0;

private:
    cumulo_test::TempDataDir data_;
    std::filesystem::path dir_ = data_.fsPath();
};

}  // namespace rewards_test
