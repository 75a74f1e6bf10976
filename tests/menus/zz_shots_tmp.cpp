/*
 * Plays a scripted session on the headless platform and saves a picture at each screen it reaches.
 * The console commands form one continuous route, so each tap relies on the screen the earlier
 * lines left open. It makes no assertions: the pictures are the result.
 */
#include <gtest/gtest.h>
#include <sstream>
#include "app/console.h"
#include "app/state.h"
#include "content/scene.h"
#include "engine/resources.h"
#include "game/i18n/config.h"
#include "game/save/save_load.h"
#include "game/run/partida_actual.h"
#include "platform/headless/headless_platform.h"
#include "platform/render/scene_renderer.h"
namespace app { void addRunCommands(Console& c); }
TEST(Shots, Take) {
    eng::Resources::setRoots({CUMULO_TEST_ASSETS});
    eng::Engine e; plat::HeadlessPlatform p; e.setPlatform(&p); e.screenWidth = 540; e.screenHeight = 960;
    // Records are reset and the data folder set before the scene is built.
    cumulo::SaveLoad::ResetRecords(); cumulo::SaveLoad::setDataDir("/tmp/shotsdata");
    cumulo::DeviceLanguage::set("en"); cumulo::Config::Load();
    cumulo::content::buildScene(e.scene());
    app::StateView v(e); app::addCoreState(v, e); std::ostringstream out;
    app::Console c(e, p, v, out, 1.0/60); app::addRunCommands(c);
    // Adds the prefix and extension, so "intro" becomes shot_intro.png.
    auto shot = [&](const char* n){ std::string err; plat::saveScreenshot(e, std::string("/tmp/shot_") + n + ".png", &err); };
    c.runLine("frames 2"); shot("intro");
    c.runLine("tap BotonConfirmarIntro"); c.runLine("wait 0.5"); shot("menu");
    c.runLine("tap BotonTienda"); c.runLine("tap ItemCorazones5"); shot("tienda");
    c.runLine("tap ItemCorazones12"); shot("sinmonedas");
    c.runLine("wait 3"); c.runLine("tap BotonCerrarTienda");
    c.runLine("tap BotonPersonajes"); shot("personajes");
    c.runLine("tap TarjetaPlayer2"); shot("personajes2");
    c.runLine("tap BotonCerrarPersonajes");
    // The first back key brings up the screen to capture, the second leaves it before play starts.
    c.runLine("key back"); shot("salir"); c.runLine("key back");
    c.runLine("tap BotonJugar"); c.runLine("wait 2"); c.runLine("key back"); shot("pausa");
    c.runLine("tap BotonSalirPartida"); shot("confirmar"); c.runLine("key back");
    c.runLine("tap BotonReanudar"); shot("cuenta");
    // Hearts are set to 0 before the hazard appears, so the revive tap is made without any.
    c.runLine("wait 2.2"); c.runLine("set datos.corazon 0"); c.runLine("spawn-hazard"); c.runLine("wait 2.2");
    c.runLine("tap BotonRevivir"); shot("corazones");
    e.time().timeScale = 1;
}
