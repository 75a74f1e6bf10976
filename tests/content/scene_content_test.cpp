// The backdrop and the audio parts of the scene, built as the game builds them.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/state.h"
#include "audio/audio_fixture.h"
#include "content/background.h"
#include "game/audio/control_music.h"
#include "game/game_state.h"
#include "game/i18n/load_palabra.h"
#include "game/world/background_scrolling.h"
#include "game/world/background_time.h"
#include "platform/headless/headless_platform.h"
#include "support/input_script.h"

namespace app {
// Declared by hand so that the music test can call it. The signature has to match the definition,
// or the test will not link.
void addAudioState(StateView& v, eng::Engine& e);
}

using namespace cumulo;

namespace {

// Only the backdrop and the audio parts come from the game's builders. The camera, the canvas, the
// main menu panel and its settings button are bare versions made here, just enough for those
// builders to attach to.
class SceneContentTest : public cumulo_test::AudioTest {
protected:
    // The order matters: the canvas, the menu panel and the settings button are in place before
    // buildAudio runs, and the settings panel is read from parts only after it. parts ends with
    // this function, so whatever the tests need is copied into members.
    void SetUp() override {
        AudioTest::SetUp();
        engine.setPlatform(&platform);
        content::SceneParts parts(scene());
        content::buildBackground(parts);
        parts.followCam = scene().create("FollowCam");
        follow = parts.followCam->add<eng::FollowCamera>();
        // Half the height of the view, so the camera sees 11.2 units, slightly less than one 12
        // unit tile.
        follow->orthoSize = 5.6f;
        jugador = scene().create("Jugador");
        follow->follow(jugador);
        parts.canvas = scene().create("Canvas");
        parts.canvas->ui = true;
        parts.panelInicio =
            content::panel(parts.make, parts.canvas, "PanelInicio", {360, 640}, {720, 1280}, false, "");
        content::button(parts.make, parts.panelInicio, "BotonConfiguracion", {620, 1180}, {120, 120},
                        "button_round", "", "icon_settings");
        content::buildAudio(parts);
        camaras = parts.camaras13;
        panelConfig = parts.panelConfiguracion;
    }

    eng::GameObject* any(const std::string& n) { return scene().findAnyByName(n); }
    // The tap is aimed at the centre of the object where it is now and goes through the platform's
    // input, so a control that is hidden or covered does not react as it would to a direct call.
    // Two frames follow for the game to handle it.
    void tap(const std::string& name) {
        eng::GameObject* o = any(name);
        ASSERT_NE(o, nullptr) << name;
        input.tap(cumulo_test::InputScript::centreOf(engine, *o));
        step(2);
    }
    float alphaOf(const std::string& n) { return any(n)->get<eng::Sprite>()->color.a; }

    plat::HeadlessPlatform platform;
    cumulo_test::InputScript input{platform};

    eng::FollowCamera* follow = nullptr;
    eng::GameObject* jugador = nullptr;
    eng::GameObject* camaras = nullptr;
    eng::GameObject* panelConfig = nullptr;
};

TEST_F(SceneContentTest, BackdropHangsUnderCamaras13AndDrawsUnderEverything) {
    ASSERT_NE(camaras, nullptr);
    EXPECT_EQ(camaras->name, "Camaras13");
    EXPECT_NE(camaras->get<eng::Animator>(), nullptr);
    EXPECT_NE(camaras->get<CambioTiempo>(), nullptr);
    int count = 0;
    // Returning true keeps the walk going. rfind with position 0 matches only at the start of a
    // name, so it serves as a prefix test. Sky and tile objects may sit directly under Camaras13
    // or one level down, as the tiles do under their holder.
    scene().forEach([&](eng::GameObject& o) {
        if (o.name.rfind("Cielo", 0) == 0 || o.name.rfind("Fondo", 0) == 0) {
            ++count;
            EXPECT_EQ(o.parent() == camaras || o.parent()->parent() == camaras, true) << o.name;
            if (auto* s = o.get<eng::Sprite>()) {
                EXPECT_LE(s->sortingOrder, -50) << o.name;
            }
        }
        return true;
    });
    EXPECT_EQ(count, 7);  // three skies, the tile holder and three tiles
    step();
    auto* so = any("Fondo")->get<ScrollingObject>();
    ASSERT_NE(so, nullptr);
    EXPECT_FLOAT_EQ(so->tileLength(), 12);
    EXPECT_NE(any("Fondo")->get<ParallaxEffect>(), nullptr);
}

TEST_F(SceneContentTest, SkyFollowsTheCameraAndTilesCoverTheView) {
    step();
    // Sorts the tiles by lower edge and pushes reach upwards from the bottom of the view for as
    // long as the next tile starts at or below it. With the camera at 0 and tiles at -12, 0 and
    // 12, reach goes from -5.6 to 6 to 18, past the top at 5.6. A gap leaves reach stuck below the
    // top. The 0.001 allows for rounding where two tiles meet.
    auto covered = [&](float c) {
        // Every point of the view lies on some tile.
        std::vector<std::pair<float, float>> spans;
        for (int i = 1; i <= 3; ++i) {
            float y = any("Fondo" + std::to_string(i))->position().y;
            spans.push_back({y - 6, y + 6});
        }
        std::sort(spans.begin(), spans.end());
        float half = follow->orthoSize;
        float reach = c - half;
        for (auto& [lo, hi] : spans)
            if (lo <= reach + 1e-3f) reach = std::max(reach, hi);
        return reach >= c + half;
    };
    auto checkFrame = [&] {
        eng::Vec2 c = follow->center();
        eng::Vec3 sky = any("Cielo")->position();
        EXPECT_NEAR(sky.y, c.y, 0.5f);  // at most one frame behind the climb
        EXPECT_TRUE(covered(c.y)) << "camera at " << c.y;
    };
    // The climb covers 1500 times 0.2, or 300 units, which is 25 tile lengths, so three tiles
    // suffice only if they are moved along. Checking after each step catches a gap that lasts a
    // single frame.
    for (int i = 0; i < 1500; ++i) {
        jugador->setPosition({0, jugador->position().y + 0.2f, 0});
        step();
        checkFrame();
    }
    // The fall is faster and longer, 450 units, so it ends near -150, well below the start. The
    // tiles have to be reused in both directions and at negative heights.
    for (int i = 0; i < 1500; ++i) {
        jugador->setPosition({0, jugador->position().y - 0.3f, 0});
        step();
        checkFrame();
    }
}

TEST_F(SceneContentTest, TimeOfDayTriggersBlendTheSkies) {
    step();
    EXPECT_EQ(alphaOf("CieloNoche"), 0);
    EXPECT_EQ(alphaOf("CieloTarde"), 0);
    auto* anim = camaras->get<eng::Animator>();
    anim->setTrigger("PonerNoche");
    // Halfway through the blend the night sky should be about half opaque. After 4.2 seconds in
    // all it has to be exactly 1, not merely close.
    run(2);
    EXPECT_GT(alphaOf("CieloNoche"), 0.3f);
    EXPECT_LT(alphaOf("CieloNoche"), 0.7f);
    run(2.2);
    EXPECT_EQ(alphaOf("CieloNoche"), 1);

    anim->setTrigger("PonerTarde");
    // The evening sky turns opaque at once while the night still covers it, and only then does the
    // night fade away. Fading both together would let the day sky show through in between.
    step(2);
    EXPECT_EQ(alphaOf("CieloTarde"), 1);  // ready under the night
    run(4.2);
    EXPECT_EQ(alphaOf("CieloNoche"), 0);
    EXPECT_EQ(alphaOf("CieloTarde"), 1);
}

TEST_F(SceneContentTest, SettingsPanelOpensShowsSwitchesAndCloses) {
    step();
    ASSERT_NE(panelConfig, nullptr);
    EXPECT_EQ(panelConfig->name, "PanelConfiguracion");
    EXPECT_FALSE(panelConfig->activeSelf());
    // The play count is never reset, so each count below includes the clicks before it.
    auto* click = any("SonidoBoton")->get<eng::AudioSource>();
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->clip, "sfx_button");

    tap("BotonConfiguracion");
    EXPECT_TRUE(panelConfig->activeInHierarchy());
    EXPECT_EQ(click->playCount(), 1u);  // the panel's opening sound
    EXPECT_TRUE(any("BotonMusicaSi")->activeSelf());
    EXPECT_FALSE(any("BotonMusicaNo")->activeSelf());

    tap("BotonMusica");
    // A switch has to change two places: the setting in use and the saved one.
    EXPECT_FALSE(game().configEstatic.ismusica);
    EXPECT_FALSE(game().saveLoad.evaluador->isMusica);
    EXPECT_FALSE(any("BotonMusicaSi")->activeSelf());
    EXPECT_TRUE(any("BotonMusicaNo")->activeSelf());
    EXPECT_EQ(click->playCount(), 2u);

    tap("BotonSonido");
    EXPECT_FALSE(game().configEstatic.isSonido);
    EXPECT_FALSE(game().saveLoad.evaluador->isSonido);
    EXPECT_TRUE(any("BotonSonidoNo")->activeSelf());
    EXPECT_EQ(click->playCount(), 2u);  // sound now off
    tap("BotonSonido");
    EXPECT_TRUE(game().configEstatic.isSonido);
    EXPECT_EQ(click->playCount(), 3u);  // switched on: answered with a click

    tap("BotonCerrarConfiguracion");
    EXPECT_FALSE(panelConfig->activeSelf());
    EXPECT_EQ(click->playCount(), 4u);

    // Reopened, the switches show what the player chose.
    tap("BotonConfiguracion");
    // Music was switched off before the panel was closed, so the switches must be set from the
    // stored choice and not return to how they were built.
    EXPECT_FALSE(any("BotonMusicaSi")->activeSelf());
    EXPECT_TRUE(any("BotonMusicaNo")->activeSelf());
}

TEST_F(SceneContentTest, PanelTextsAreBoundToTheirKeys) {
    // Looking up a name that was never stored gives an empty string, so a text without its binding
    // shows up as a failed comparison below.
    std::map<std::string, std::string> keyOf;
    panelConfig->setActive(true);
    step();
    scene().forEach([&](eng::GameObject& o) {
        if (auto* p = o.get<LoadPalabra>()) keyOf[o.name] = p->palabraLoad;
        return true;
    });
    EXPECT_EQ(keyOf["ConfiguracionTitulo"], "configuracion");
    EXPECT_EQ(keyOf["MusicaTexto"], "musica");
    EXPECT_EQ(keyOf["SonidoTexto"], "sonido");
}

TEST_F(SceneContentTest, MusicStateShowsTheThreeTracks) {
    app::StateView view(engine);
    app::addAudioState(view, engine);
    step();
    app::json s = view.snapshot();
    ASSERT_TRUE(s.contains("music"));
    EXPECT_EQ(s["music"]["menu"]["playing"], true);
    EXPECT_EQ(s["music"]["run"]["playing"], false);
    EXPECT_EQ(s["music"]["boss"]["playing"], false);
    // Three seconds are enough for the fades to finish. The volumes are compared exactly, which
    // works because 0.5 has an exact floating point form.
    run(3);
    s = view.snapshot();
    // The run track's fade out ran its course without playing: volume as it was.
    EXPECT_EQ(s["music"]["run"]["volume"], 0.5);
    EXPECT_EQ(s["music"]["menu"]["volume"], 0.5);
    auto* cm = any("ControlMusica")->get<ControlMusic>();
    ASSERT_NE(cm, nullptr);
    for (auto* t : {cm->audioMenu.get(), cm->audioJugando.get(), cm->audioJefe.get()}) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->loop);
    }
    EXPECT_EQ(cm->audioMenu->clip, "music_menu");
    EXPECT_EQ(cm->audioJugando->clip, "music_run");
    EXPECT_EQ(cm->audioJefe->clip, "music_boss");
}

}  // namespace
