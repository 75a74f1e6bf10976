// One frame through every phase of Engine::step, checked as a whole: the
// order engine/frame_order.h promises, so moving any phase breaks this test.
#include <gmock/gmock.h>

#include <set>

#include "engine/engine_fixture.h"

namespace cumulo_test {
namespace {

using ::testing::ElementsAre;

// The frame's story. A one-shot sound has no hook of its own, so every entry
// first notes whether the sound has stopped since the last one.
struct Story {
    Log lines;
    eng::AudioSource* sound = nullptr;
    bool soundEnded = false;

    void note(const std::string& what) {
        if (sound && !soundEnded && !sound->isPlaying()) {
            soundEnded = true;
            lines.push_back("sound ended");
        }
        lines.push_back(what);
    }
};

// Tells the story of the hooks it is asked to watch, and nothing else.
class Probe : public eng::Cloneable<Probe, eng::Behaviour> {
public:
    Story* story = nullptr;
    std::string label;
    std::set<std::string> watched;

    void onStart() override { tell("start"); }
    void onFrame() override { tell("frame"); }
    void onLateFrame() override { tell("late"); }
    void onDeactivated() override { tell("deactivated"); }
    void onDestroyed() override { tell("destroyed"); }
    void onContact(eng::GameObject& other) override { tell("contact " + other.name); }
    void onTapped() override { tell("tapped"); }
    void Invocado() { tell("invoked"); }

private:
    void tell(const std::string& hook) {
        if (story && watched.count(hook.substr(0, hook.find(' ')))) story->note(label + " " + hook);
    }
};

eng::Routine resumeOnce(Story* story) {
    co_await eng::nextFrame();
    story->note("routine resumed");
}

class FrameOrderTest : public EngineTest {
protected:
    Probe* probe(eng::GameObject* o, std::set<std::string> watched) {
        return o->addWith<Probe>([&](Probe& p) {
            p.story = &story;
            p.label = o->name;
            p.watched = std::move(watched);
        });
    }
    Story story;
};

TEST_F(FrameOrderTest, OneFrameRunsEveryPhaseInOrder) {
    engine.clipLength = [](const std::string&) { return 0.0; };  // every one-shot ends on its next frame

    eng::GameObject* canvas = scene().create("Canvas");
    canvas->ui = true;
    eng::GameObject* button = scene().create("Button", canvas);
    button->setLocalPosition({360, 640, 0});
    button->add<eng::Control>();
    probe(button, {"tapped"});

    Probe* stepper = probe(scene().create("Stepper"), {"frame", "invoked", "late"});

    eng::GameObject* fader = scene().create("Fader");
    auto* anim = fader->add<eng::Animator>();
    anim->clips["Salir"].tracks.push_back({eng::Animator::Prop::Alpha, 1, 0, 0, 0.001f});
    anim->clips["Salir"].end = eng::Animator::End::Deactivate;
    probe(fader, {"deactivated"});

    eng::GameObject* speaker = scene().create("Speaker");
    auto* sound = speaker->add<eng::AudioSource>();
    sound->clip = "ping";

    eng::GameObject* toucher = scene().create("Toucher");
    toucher->add<eng::Collider>();
    probe(toucher, {"contact"});
    eng::GameObject* other = scene().create("Other");
    other->setLocalPosition({10, 0, 0});
    other->add<eng::Collider>();

    eng::GameObject* doomed = scene().create("Doomed");
    probe(doomed, {"destroyed"});

    input.press({270, 480});  // the button's centre on the 540x960 screen
    step();
    ASSERT_THAT(story.lines, ElementsAre("Stepper frame", "Stepper late"));
    story.lines.clear();

    // Between two frames, everything that the next frame must resolve:
    input.release({270, 480});  // the tap completes
    probe(scene().create("Newcomer"), {"start"});
    stepper->invoke(&Probe::Invocado, kDt / 2, "Invocado");  // falls due next frame
    stepper->startRoutine(resumeOnce(&story));
    anim->setTrigger("Salir");  // ends within the next frame's advance
    sound->play();
    story.sound = sound;
    other->setLocalPosition({0.5f, 0, 0});  // now overlapping the toucher
    doomed->destroy();
    step();

    EXPECT_THAT(story.lines, ElementsAre("Button tapped", "Newcomer start", "Stepper frame", "Stepper invoked",
                                         "routine resumed", "Fader deactivated", "sound ended",
                                         "Toucher contact Other", "Doomed destroyed", "Stepper late"));
}

// The scene's start-up can run before the first frame (a session does that so
// a console's first command sees the loaded records); it runs once either way.
TEST_F(EngineTest, StartRunsTheSceneStartUpOnceBeforeTheFirstFrame) {
    record(scene().create("A"), "A");
    EXPECT_THAT(take(), ::testing::IsEmpty()) << "nothing runs while the scene is being built";
    engine.start();
    EXPECT_THAT(take(), ElementsAre("A.created", "A.activated"));
    engine.start();
    step();
    EXPECT_THAT(take(), ElementsAre("A.start", "A.frame"));
}

}  // namespace
}  // namespace cumulo_test
