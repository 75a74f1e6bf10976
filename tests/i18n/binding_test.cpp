// Labels and language variants in a running scene.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/i18n/config.h"
#include "game/i18n/device_prompt.h"
#include "game/i18n/load_palabra.h"
#include "i18n_fixture.h"
#include "platform/headless/headless_platform.h"

using cumulo::game;
using cumulo::LoadPalabra;
using cumulo::ObjByIdioma;
using cumulo_test::I18nTest;
using cumulo_test::TempRoot;

namespace {

// Puts labels, language variants and device prompts into a live scene and checks what they hold
// once frames have run. Where a test needs texts, it loads them into game().config first, builds
// objects in the engine's scene, then calls begin() and step(). The order matters because a
// binding writes its label as the scene runs, from whatever record is loaded by then. Labels start
// with a recognisable scene text, so an untouched label can be told from a translated or emptied
// one. The tests also count lines in eng::Log, because a missing text or label is meant to pass
// silently while a broken file is not.
constexpr float kFrame = 1.0f / 60.0f;

// Creates the object in the current eng::scene(), so the callers here construct an eng::Engine
// first. A null parent gives a label outside any panel. sceneText is what must still be there when
// a binding finds nothing to write.
eng::GameObject* makeLabel(eng::GameObject* parent, const std::string& name, const std::string& sceneText) {
    eng::GameObject* o = eng::scene().create(name, parent);
    o->ui = true;
    o->add<eng::TextLabel>()->text = sceneText;
    return o;
}

// The object must carry a TextLabel, since the result of get() is dereferenced without a check.
std::string textOf(const eng::GameObject* o) { return o->get<eng::TextLabel>()->text; }

// A small menu: two bound labels and a logo with a Spanish and a default picture.
struct Menu {
    eng::GameObject* play;
    eng::GameObject* pause;
    eng::GameObject* logoDefault;
    eng::GameObject* logoSpanish;

    // Both bindings are attached before the scene begins, while the labels still hold their scene
    // texts. The pointers are handles into the scene; Menu does not delete them, so they must not
    // be used after the engine is gone.
    Menu() {
        eng::Scene& s = eng::scene();
        eng::GameObject* panel = s.create("PanelMenuP");
        play = makeLabel(panel, "TextPlay", "scene play");
        pause = makeLabel(panel, "TextPause", "scene pause");
        cumulo::bindText(play, "jugar");
        cumulo::bindText(pause, "pausa");
        eng::GameObject* logo = s.create("Logo", panel);
        logoDefault = s.create("LogoDefault", logo);
        logoSpanish = s.create("LogoEspanol", logo);
        cumulo::addLanguageVariants(logo, logoDefault, logoSpanish);
    }
};

// The launch as the app does it: language, load, then the scene.
struct LaunchCase {
    const char* what;
    const char* device;
    bool spanishFile;
    bool englishFile;
    const char* play;  // expected label texts after the first frame
    const char* pause;
    bool spanishVariant;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the struct's raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.what; }

class LaunchTest : public I18nTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTest, LabelsAndVariantsFollowTheDeviceLanguage) {
    const LaunchCase& c = GetParam();
    // Holds just the files the case asks for. The folder goes away with the object, so root has to
    // live at least until Load() has read from it.
    TempRoot root;
    if (c.spanishFile) root.copyShipped("espanol");
    if (c.englishFile) root.copyShipped("ingles");
    useRoot(root);
    game().deviceLanguage.set(c.device);
    game().config.Load();

    eng::Engine engine;
    Menu menu;
    // Variants start the wrong way round for either language.
    menu.logoDefault->setActive(c.spanishVariant);
    // With spanishVariant true the default picture starts on and the Spanish one off, the reverse
    // of what is expected after the frame. A switch that never ran would therefore fail both
    // variant checks.
    menu.logoSpanish->setActive(!c.spanishVariant);
    engine.scene().begin();
    engine.step(kFrame);

    EXPECT_EQ(textOf(menu.play), c.play);
    EXPECT_EQ(textOf(menu.pause), c.pause);
    EXPECT_EQ(menu.logoSpanish->activeSelf(), c.spanishVariant);
    EXPECT_EQ(menu.logoDefault->activeSelf(), !c.spanishVariant);
    // Holds for the cases without a usable file too: a missing language file leaves the scene
    // texts in place and is not reported.
    EXPECT_TRUE(eng::Log::all().empty());
}

// The third case separates the two mechanisms: es-MX with only the English file keeps "scene
// play", yet shows the Spanish logo, because variants follow the device language and not the
// loaded record. The generator turns `what` into the test name, so each must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Devices, LaunchTest,
    ::testing::Values(
        LaunchCase{"SpanishBothFiles", "es_ES", true, true, "Jugar", "Pausa", true},
        LaunchCase{"FrenchTakesEnglish", "fr_FR", true, true, "Play", "Paused", false},
        LaunchCase{"SpanishWithoutSpanishFile", "es-MX", false, true, "scene play", "scene pause", true},
        LaunchCase{"EnglishWithoutAnyFile", "en", false, false, "scene play", "scene pause", false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(I18nTest, MalformedFileChangesNoLabel) {
    TempRoot root;
    // The JSON stops after the second key. "jugar" was already complete by then, but the label
    // bound to it must still keep its scene text: a broken file is dropped whole, not used up to
    // the error.
    root.write("espanol", R"({"jugar": "Jugar", "pausa": )");
    useRoot(root);
    game().deviceLanguage.set("es");
    game().config.Load();

    eng::Engine engine;
    Menu menu;
    engine.scene().begin();
    engine.step(kFrame);
    EXPECT_EQ(textOf(menu.play), "scene play");
    EXPECT_EQ(textOf(menu.pause), "scene pause");
    // The one line comes from the load; the two bindings that then find no record add none. The
    // size is asserted before element 0 is read.
    ASSERT_EQ(eng::Log::all().size(), 1u);
    EXPECT_EQ(eng::Log::all()[0].rfind("error: ", 0), 0u);
    // The variants do not depend on the file.
    EXPECT_TRUE(menu.logoSpanish->activeSelf());
    EXPECT_FALSE(menu.logoDefault->activeSelf());
}

TEST_F(I18nTest, KeysMatchExactlyOrNotAtAll) {
    // Loads the record straight from text, so neither the device language nor a file plays a part.
    ASSERT_TRUE(game().config.LoadFromText(R"({"pausa": "Pausa", "jugar": ""})"));
    struct Case {
        const char* key;
        const char* expected;
    };
    // Two outcomes that are easy to confuse: a key that is no field of the record ("Pausa", "pausa
    // ", "idioma") leaves "scene", while a real field with no text ("jugar", "tienda") overwrites
    // the label with an empty string.
    const Case cases[] =
        {
            {"pausa", "Pausa"},  {"Pausa", "scene"},  {"PAUSA", "scene"},
            {"pausa ", "scene"}, {" pausa", "scene"}, {"", "scene"},
            {"idioma", "scene"}, {"pausar", "scene"}, {"jugar", ""},  // present but empty: empties the label
            {"tienda", ""},                                           // absent from the file: empties the label
        };
    eng::Engine engine;
    std::vector<eng::GameObject*> labels;
    for (const auto& c : cases) {
        eng::GameObject* o = makeLabel(nullptr, std::string("L_") + c.key, "scene");
        // bindText attaches even for a key that matches nothing; the key is only found wanting
        // when the binding runs. labels[i] stays paired with cases[i] for the check below.
        ASSERT_NE(cumulo::bindText(o, c.key), nullptr);
        labels.push_back(o);
    }
    engine.scene().begin();
    engine.step(kFrame);
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(textOf(labels[i]), cases[i].expected) << "key '" << cases[i].key << "'";
    EXPECT_TRUE(eng::Log::all().empty());
}

// Reads the label on the first frame its object runs, as the screen shows it.
class FirstFrameProbe : public eng::Cloneable<FirstFrameProbe, eng::Behaviour> {
public:
    std::string seen;
    int frames = 0;
    void onFrame() override {
        // The post-increment counts every call but stores the text on the first one only, so a
        // binding that wrote a frame late would show up in `seen` as the placeholder.
        if (frames++ == 0) seen = gameObject()->get<eng::TextLabel>()->text;
    }
};

TEST_F(I18nTest, LabelInPanelOpenedLongAfterStartShowsTheTextFromItsFirstFrame) {
    game().deviceLanguage.set("es");
    game().config.Load();
    ASSERT_NE(game().config.idioma, nullptr);

    eng::Engine engine;
    eng::GameObject* panel = engine.scene().create("MenuPerdio");
    eng::GameObject* label = makeLabel(panel, "TextSalvame", "placeholder");
    cumulo::bindText(label, "salvame");
    auto* probe = label->add<FirstFrameProbe>();
    // Closed before begin(), so neither the binding nor the probe has run when the scene starts.
    panel->setActive(false);
    engine.scene().begin();

    for (int i = 0; i < 600; ++i) engine.step(kFrame);  // ten seconds with the panel closed
    EXPECT_EQ(textOf(label), "placeholder");
    EXPECT_EQ(probe->frames, 0);

    panel->setActive(true);
    engine.step(kFrame);
    EXPECT_EQ(probe->frames, 1);
    EXPECT_EQ(probe->seen, game().config.idioma->salvame);
    // The check against the record would also pass if both were empty; the literal pins the
    // shipped Spanish text.
    EXPECT_EQ(textOf(label), "¡Sálvame!");

    // Bound once: a later change by the scene survives closing and reopening.
    label->get<eng::TextLabel>()->text = "3";
    panel->setActive(false);
    engine.step(kFrame);
    panel->setActive(true);
    engine.step(kFrame);
    EXPECT_EQ(textOf(label), "3");
}

TEST_F(I18nTest, FailuresOfTheBindingAreSilent) {
    ASSERT_TRUE(game().config.LoadFromText(R"({"pausa": "Paused"})"));
    eng::Engine engine;
    // No label on the object: nothing to change, nothing logged.
    eng::GameObject* bare = engine.scene().create("Bare");
    // Adds the component directly, because bindText refuses an object without a label and would
    // never produce this state.
    bare->addWith<LoadPalabra>([](LoadPalabra& p) { p.palabraLoad = "pausa"; });
    // Variant pair with neither or only one side set.
    eng::GameObject* loneHolder = engine.scene().create("Lone");
    eng::GameObject* only = engine.scene().create("OnlyDefault", loneHolder);
    // Turned off so that the check below proves the switch ran: the language is the default "en",
    // which must turn the default side back on although the Spanish side is null.
    only->setActive(false);
    cumulo::addLanguageVariants(loneHolder, only, nullptr);
    engine.scene().create("Empty")->add<ObjByIdioma>();
    engine.scene().begin();
    engine.step(kFrame);
    EXPECT_TRUE(only->activeSelf());
    EXPECT_TRUE(eng::Log::all().empty());
}

// Checks attachment alone, so the scene is never begun. A refused call returns null and leaves no
// component behind, and a successful one returns the very component that get() finds.
TEST_F(I18nTest, HelpersAttachOnlyWhereTheyCan) {
    eng::Engine engine;
    eng::GameObject* label = makeLabel(nullptr, "T", "x");
    eng::GameObject* plain = engine.scene().create("P");
    LoadPalabra* bound = cumulo::bindText(label, "musica");
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->palabraLoad, "musica");
    EXPECT_EQ(label->get<LoadPalabra>(), bound);
    EXPECT_EQ(cumulo::bindText(plain, "musica"), nullptr);
    EXPECT_EQ(plain->get<LoadPalabra>(), nullptr);
    EXPECT_EQ(cumulo::bindText(nullptr, "musica"), nullptr);

    eng::GameObject* a = engine.scene().create("A", plain);
    eng::GameObject* b = engine.scene().create("B", plain);
    ObjByIdioma* v = cumulo::addLanguageVariants(plain, a, b);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->defaut.get(), a);
    EXPECT_EQ(v->espanol.get(), b);
    EXPECT_EQ(cumulo::addLanguageVariants(nullptr, a, b), nullptr);
}

TEST_F(I18nTest, VariantSwitchRunsWhenACopyIsCreatedMidGame) {
    game().deviceLanguage.set("es_CO");
    eng::Template tpl("Tienda");
    eng::GameObject* def = tpl.create("CartelDefault");
    eng::GameObject* esp = tpl.create("CartelEspanol");
    esp->setActive(false);
    cumulo::addLanguageVariants(tpl.root(), def, esp);

    eng::Engine engine;
    engine.scene().begin();
    engine.step(kFrame);
    // No step() follows before the checks, so the variants must already be switched when
    // instantiate() returns. The copy has to act on its own children: references still aimed at
    // the template would flip def and esp instead.
    eng::GameObject* copy = engine.scene().instantiate(tpl, {});
    EXPECT_FALSE(copy->child("CartelDefault")->activeSelf());
    EXPECT_TRUE(copy->child("CartelEspanol")->activeSelf());
    // The template itself is untouched.
    EXPECT_TRUE(def->activeSelf());
    EXPECT_FALSE(esp->activeSelf());
}

}  // namespace

namespace {

// The instructions name what the player holds, in the language of the file.
TEST_F(I18nTest, APromptFollowsTheDeviceLastUsed) {
    ASSERT_TRUE(game().config.LoadFromText(
        R"({"txtMover": "slide", "txtMoverRaton": "drag", "txtMoverTeclas": "arrows", "txtMoverMando": "stick"})"));
    eng::Engine engine;
    plat::HeadlessPlatform platform;
    engine.setPlatform(&platform);
    eng::GameObject* hint = makeLabel(nullptr, "hint", "scene text");
    cumulo::addDevicePrompt(hint, "txtMover", "txtMoverRaton", "txtMoverTeclas", "txtMoverMando");
    engine.scene().begin();
    engine.step(kFrame);
    // With no device reported, the prompt uses the first key, the same text that Touch gives
    // later.
    EXPECT_EQ(textOf(hint), "slide") << "no input yet: the finger's";
    struct Case {
        eng::Device device;
        const char* text;
    } cases[] = {{eng::Device::Keyboard, "arrows"},
                 {eng::Device::Pad, "stick"},
                 {eng::Device::Mouse, "drag"},
                 {eng::Device::Touch, "slide"},
                 {eng::Device::None, "slide"}};
    // One prompt object goes through all the devices in turn, so this checks that the text is
    // replaced on a change, not just chosen at the start.
    for (const Case& c : cases) {
        // The headless platform keeps the device from frame to frame.
        engine.input().device = c.device;
        engine.step(kFrame);
        EXPECT_EQ(textOf(hint), c.text);
    }
}

}  // namespace
