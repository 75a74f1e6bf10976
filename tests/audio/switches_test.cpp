// The music and sound switches and the sound-effect players.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "audio_fixture.h"
#include "game/audio/switches.h"
#include "game/game_state.h"

using namespace cumulo;

namespace {

// One row per switch: which live flag and saved field it drives.
struct SwitchKind {
    const char* name;
    // Points into the current game state, so a row is good only as long as that state lives.
    bool* live;
    // A function and not a pointer, because savedOnDisk swaps in a fresh record; each call looks
    // up the record in use at that moment.
    std::function<bool()> saved;
    std::function<eng::Behaviour*(eng::GameObject*, eng::GameObject*, eng::GameObject*)> attach;
};

// Gives both switch classes one plain function signature, so a table row can hold either. Null
// icons are passed on as empty references.
template <class B>
eng::Behaviour* attachSwitch(eng::GameObject* o, eng::GameObject* on, eng::GameObject* off) {
    return o->addWith<B>([&](B& b) {
        b.conMusica = eng::ObjRef(on);
        b.sinMusica = eng::ObjRef(off);
    });
}

// Built on each call and not kept as a static table, since every test has its own game state and
// the flag addresses change with it.
std::vector<SwitchKind> kinds() {
    return {{"music", &game().configEstatic.ismusica, [] { return game().saveLoad.evaluador->isMusica; },
             attachSwitch<BotonMusica>},
            {"sound", &game().configEstatic.isSonido, [] { return game().saveLoad.evaluador->isSonido; },
             attachSwitch<BotonEfectMusic>}};
}

class SwitchTest : public cumulo_test::AudioTest {
protected:
    // The scene owns these objects; the pointers are only for looking at them.
    struct Built {
        eng::GameObject* panel;
        eng::GameObject* on;
        eng::GameObject* off;
        eng::Behaviour* sw;
    };
    // The switch sits on the button with both icons below it, and the panel above them all.
    // Closing the panel thus closes the switch without changing the icons' own active flags. The
    // prefix keeps names apart when a test builds several.
    Built build(const SwitchKind& k, const std::string& prefix) {
        Built b{};
        b.panel = scene().create(prefix + "Panel");
        eng::GameObject* boton = scene().create(prefix + "Boton", b.panel);
        b.on = scene().create(prefix + "Si", boton);
        b.off = scene().create(prefix + "No", boton);
        b.sw = k.attach(boton, b.on, b.off);
        return b;
    }
    std::string file() const { return game().saveLoad.pathOf(SaveLoad::FileEvaluador); }
    // The value the saved file holds, read back through a fresh record.
    bool savedOnDisk(const SwitchKind& k) {
        // Drops the values in memory first, so the answer can come only from the file or from the
        // defaults. Afterwards the record in memory is the one just loaded, so check the
        // unsaved-to-disk value before calling this.
        game().saveLoad.ResetRecords();
        game().saveLoad.LoadDataEvaluador();
        return k.saved();
    }
};

TEST_F(SwitchTest, TapFlipsLiveAndSavedSwitchAndIcons) {
    for (const SwitchKind& k : kinds()) {
        SCOPED_TRACE(k.name);
        *k.live = true;
        Built b = build(k, k.name);
        // The switch sets its icons when it opens, so the live flag has to be set before this
        // frame.
        step();
        EXPECT_TRUE(b.on->activeSelf());
        EXPECT_FALSE(b.off->activeSelf());

        b.sw->onTapped();
        EXPECT_FALSE(*k.live);
        EXPECT_FALSE(k.saved());
        EXPECT_FALSE(b.on->activeSelf());
        EXPECT_TRUE(b.off->activeSelf());
        // Needed before reading back: with no file the record would show its default. That default
        // is true, so only the file's presence proves that the second tap, which saves true, wrote
        // anything.
        ASSERT_TRUE(std::filesystem::exists(file()));
        EXPECT_FALSE(savedOnDisk(k));

        // The second tap writes the record again.
        std::filesystem::remove(file());
        b.sw->onTapped();
        EXPECT_TRUE(*k.live);
        EXPECT_TRUE(b.on->activeSelf());
        EXPECT_FALSE(b.off->activeSelf());
        ASSERT_TRUE(std::filesystem::exists(file()));
        EXPECT_TRUE(savedOnDisk(k));
    }
}

TEST_F(SwitchTest, SwitchTouchesOnlyItsOwnFlag) {
    auto ks = kinds();
    for (std::size_t i = 0; i < ks.size(); ++i) {
        SCOPED_TRACE(ks[i].name);
        // The loop's earlier pass left its own switch off; both live flags and the records go back
        // to on, so a change in the other switch would show.
        game().configEstatic.ismusica = game().configEstatic.isSonido = true;
        game().saveLoad.ResetRecords();
        Built b = build(ks[i], ks[i].name + std::string("Solo"));
        step();
        b.sw->onTapped();
        // Works for exactly two rows: 1 - 0 is the sound row and 1 - 1 the music row.
        const SwitchKind& other = ks[1 - i];
        EXPECT_TRUE(*other.live);
        EXPECT_TRUE(other.saved());
    }
}

TEST_F(SwitchTest, ASwitchShowsTheLiveStateWheneverItOpens) {
    for (const SwitchKind& k : kinds()) {
        SCOPED_TRACE(k.name);
        *k.live = true;
        Built first = build(k, std::string(k.name) + "A");
        Built second = build(k, std::string(k.name) + "B");
        // Closed before the first frame, so this switch has not yet shown any state when the other
        // one is tapped.
        second.panel->setActive(false);
        step();
        first.sw->onTapped();  // off
        // The icons are compared with no frame in between, so opening must update them at once.
        second.panel->setActive(true);
        EXPECT_FALSE(second.on->activeSelf());
        EXPECT_TRUE(second.off->activeSelf());

        // Changed behind its back while closed: it re-reads on opening.
        second.panel->setActive(false);
        *k.live = true;
        second.panel->setActive(true);
        EXPECT_TRUE(second.on->activeSelf());
        EXPECT_FALSE(second.off->activeSelf());
    }
}

TEST_F(SwitchTest, MissingIconsAreSkipped) {
    for (const SwitchKind& k : kinds()) {
        SCOPED_TRACE(k.name);
        *k.live = true;
        eng::GameObject* o = scene().create(std::string(k.name) + "SinIconos");
        // With both icons empty the tap still has to flip the live flag and the record.
        eng::Behaviour* sw = k.attach(o, nullptr, nullptr);
        step();
        sw->onTapped();
        EXPECT_FALSE(*k.live);
        EXPECT_FALSE(k.saved());
    }
}

// ---- sound effects ----------------------------------------------------------

class EffectTest : public cumulo_test::AudioTest {
public:
    void SetUp() override {
        AudioTest::SetUp();
        eng::GameObject* src = scene().create("Sonidos");
        sfx = src->add<eng::AudioSource>();
        sfx->clip = "sfx_button";
        boton = scene().create("Boton");
        tocar =
            boton->addWith<SonarTocar>([&](SonarTocar& s) { s.audio = eng::CompRef<eng::AudioSource>(sfx); });
        aviso = scene().create("Aviso");
        // Closed before the player is added, so the set-up itself makes no sound; the tests that
        // count from zero rely on this.
        aviso->setActive(false);
        aviso->addWith<SonarEfectStar>(
            [&](SonarEfectStar& s) { s.audio = eng::CompRef<eng::AudioSource>(sfx); });
        step();
    }
    // Closes first so that a real change from closed to open takes place whatever the state was
    // before.
    void reopen() {
        aviso->setActive(false);
        aviso->setActive(true);
    }
    eng::AudioSource* sfx = nullptr;
    eng::GameObject* boton = nullptr;
    eng::GameObject* aviso = nullptr;
    SonarTocar* tocar = nullptr;
};

TEST_F(EffectTest, EffectsFollowTheLiveSoundSwitch) {
    struct Case {
        const char* what;
        // Takes the fixture by reference, which is why the fixture's members are public: a test's
        // class derives from it and could not reach protected members through a reference to the
        // base.
        std::function<void(EffectTest&)> trigger;
    };
    const Case cases[] = {
        {"tap", [](EffectTest& t) { t.tocar->onTapped(); }},
        {"activation", [](EffectTest& t) { t.reopen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game().configEstatic.isSonido = true;
        // The count goes on rising from case to case on the shared source, so each case compares
        // with its own start.
        std::uint32_t n = sfx->playCount();
        c.trigger(*this);
        EXPECT_EQ(sfx->playCount(), n + 1);

        game().configEstatic.isSonido = false;
        c.trigger(*this);
        c.trigger(*this);
        EXPECT_EQ(sfx->playCount(), n + 1);

        // Switched on again, the next one is heard.
        game().configEstatic.isSonido = true;
        c.trigger(*this);
        // Exactly one more: the two triggers made while sound was off are dropped, not kept for
        // later.
        EXPECT_EQ(sfx->playCount(), n + 2);
    }
}

TEST_F(EffectTest, ActivationOfAnActiveObjectPlaysNothing) {
    // Leaves the object open, so the next setActive(true) changes nothing and must not count as an
    // activation.
    reopen();
    std::uint32_t n = sfx->playCount();
    aviso->setActive(true);
    EXPECT_EQ(sfx->playCount(), n);
}

TEST_F(EffectTest, NoSoundSetPlaysNothing) {
    tocar->audio = nullptr;
    tocar->onTapped();
    // Still zero since set-up, so the player does not fall back on another source.
    EXPECT_EQ(sfx->playCount(), 0u);
    // A sound whose object is gone reads as unset.
    eng::GameObject* gone = scene().create("Ido");
    auto* a = gone->add<eng::AudioSource>();
    tocar->audio = eng::CompRef<eng::AudioSource>(a);
    // Only the object goes; the player keeps its reference, and the tap after this frame must find
    // it empty instead of using the dead source.
    gone->destroy();
    step();
    tocar->onTapped();
    EXPECT_EQ(sfx->playCount(), 0u);
}

}  // namespace
