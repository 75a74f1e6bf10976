#pragma once
// A small fixture for the engine tests: one Engine on the headless platform
// fed by an input script,
// and a behaviour that writes every hook it receives into a shared log.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/headless/headless_platform.h"
#include "support/input_script.h"

namespace cumulo_test {

using Log = std::vector<std::string>;

// Writes "<label>.<hook>" for every hook; an action registered under a hook's
// name runs right after that hook is logged.
class Recorder : public eng::Cloneable<Recorder, eng::Behaviour> {
public:
    Log* log = nullptr;
    std::string label;
    std::map<std::string, std::function<void(Recorder&)>> actions;

    void onCreated() override { hook("created"); }
    void onActivated() override { hook("activated"); }
    void onStart() override { hook("start"); }
    void onFrame() override { hook("frame"); }
    void onDeactivated() override { hook("deactivated"); }
    void onDestroyed() override { hook("destroyed"); }
    void onContact(eng::GameObject& other) override { hook("contact:" + other.name); }
    void onTapped() override { hook("tapped"); }

    // Targets for timed invocations; they log the frame they run on.
    void ping() { hook("ping@" + std::to_string(eng::time().frameCount)); }
    void pong() { hook("pong@" + std::to_string(eng::time().frameCount)); }

    void write(const std::string& what) {
        if (log) log->push_back(label + "." + what);
    }

private:
    void hook(const std::string& name) {
        write(name);
        auto it = actions.find(name);
        if (it != actions.end()) it->second(*this);
    }
};

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    EngineTest() { engine.setPlatform(&platform); }

    eng::Scene& scene() { return engine.scene(); }

    Recorder* record(eng::GameObject* o, const std::string& label) {
        return o->addWith<Recorder>([&](Recorder& r) {
            r.log = &log;
            r.label = label;
        });
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(kDt);
    }

    // The log so far, emptied.
    Log take() {
        Log out;
        out.swap(log);
        return out;
    }

    std::uint64_t frame() { return engine.time().frameCount; }

    eng::Engine engine;
    plat::HeadlessPlatform platform;
    InputScript input{platform};
    Log log;
};

}  // namespace cumulo_test
