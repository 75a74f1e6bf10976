#pragma once
// Shared set-up for the localization tests: a fresh game state (language), the
// shipped assets as resource root, and throw-away resource folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "game/game_state.h"
#include "support/temp_dir.h"

namespace cumulo_test {

// A resource root of its own, removed with the object.
class TempRoot {
public:
    TempRoot() { std::filesystem::create_directories(dir_ / "Idiomas"); }

    // Writes Idiomas/<name>.json.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / "Idiomas" / (name + ".json"), std::ios::binary) << text;
    }
    // Copies one of the shipped files.
    void copyShipped(const std::string& name) const {
        std::filesystem::copy_file(std::filesystem::path(CUMULO_TEST_ASSETS) / "Idiomas" / (name + ".json"),
                                   dir_ / "Idiomas" / (name + ".json"));
    }
    std::string path() const { return dir_.string(); }

private:
    TempDataDir folder_;
    std::filesystem::path dir_ = folder_.fsPath();
};

class I18nTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::resetProcessState();
        eng::Resources::setRoots({CUMULO_TEST_ASSETS});
    }
    void TearDown() override { app::resetProcessState(); }
    void useRoot(const TempRoot& r) { eng::Resources::setRoots({r.path()}); }

    cumulo::GameState gameState;  // a fresh one for each test
};

}  // namespace cumulo_test
