#include "content/scene.h"

#include "content/background.h"
#include "content/builders.h"
#include "content/game_world.h"
#include "content/goals_ui.h"
#include "content/main_menu.h"
#include "content/replay_ui.h"
#include "content/rewards.h"
#include "content/world_templates.h"
#include "engine/components.h"
#include "engine/scene.h"
#include "game/i18n/load_palabra.h"
#include "game/menus/activar_desativar.h"
#include "game/menus/detalles.h"
#include "game/menus/paneles.h"
#include "game/run/crash_shake.h"
#include "game/run/play_inicio.h"
#include "game/run/resolucion.h"
#include "game/run/run_interface.h"
#include "game/save/save_notice.h"

namespace cumulo::content {

namespace {

// The notice of a failed save: a small card at the top of the screen, in the
// replay banner's look, made the first time a save fails.
void addSaveFailedNotice(SceneParts& parts) {
    Maker m = parts.make;
    eng::GameObject* canvas = parts.canvas;
    canvas->addWith<SaveFailedNotice>([m, canvas](SaveFailedNotice& n) {
        n.build = [m, canvas] {
            eng::GameObject* card =
                panel(m, canvas, "AvisoNoGuardado", {360, 250}, {600, 64}, false, "panel_small");
            bindText(label(m, card, "TextoAvisoNoGuardado", {360, 250}, "Progress could not be saved",
                           look::kSmallSize, {570, 54}, look::kInk),
                     "noGuardado");
            return card;
        };
    });
}

}  // namespace

// Every screen is built once, in drawing order, and hands on what the others
// need. Behaviours start and run in the order they were added, scene-wide, so
// the steps below keep their order; a step that adds to another screen takes
// that screen's handles.
void buildScene(eng::Scene& scene) {
    SceneParts parts(scene);
    buildStartup(parts);  // first object of the scene: the start-up sequence runs first
    // Drawn first: the sky and the background tiles.
    buildBackground(parts);

    parts.followCam = scene.create("FollowCam");
    auto* cam = parts.followCam->add<eng::FollowCamera>();
    // Three columns 1.9 apart fit a 9:16 screen with margin; the character
    // flies low on the screen (22% up at bias 0.5), so what comes is seen early.
    cam->orthoSize = 6.0f;
    cam->lift = 0.72f;
    cam->bias = 0.5f;
    parts.followCam->addWith<Resolucion>([](Resolucion& r) { r.targetAspect = 9.0f / 16.0f; });
    parts.followCam->add<CrashShake>();

    WorldTemplates templates = makeWorldTemplates();
    GameWorld world = buildGameWorld(templates);

    parts.canvas = scene.create("Canvas");
    parts.canvas->ui = true;

    // ---- the run's interface, shown while a world exists
    RunScreens run = buildRunUi(parts, templates);
    world.root->addWith<RunInterface>([&](RunInterface& i) { i.interfaz = run.hud; });

    // ---- the main menu, then the menus of a run, which lead back to it
    MainMenu menu = buildMainMenu(parts, run.heartShop);
    menus::PauseMenu pause = menus::buildPause(parts, run, world);
    // After the main menu's back key: on the press that returns to the main
    // menu that one has already had its turn, so it cannot also open the exit
    // question.
    menus::wireRunExits(run, pause, menu);
    menus::addChosenCharacter(world);

    // ---- sound and settings
    Settings settings = buildSettings(parts);
    opensSettings(menu.settingsButton, settings);

    // ---- replays: the daily run, watching a run again, the ghost
    eng::GameObject* daily = addDailyRun(parts, menu);
    addWatchControl(parts, run.gameOver);
    addGhostSwitch(parts, settings);
    addGhost(parts, run.hud, world);

    // ---- goals: the missions card over the main menu, the banner over the game over
    GoalsScreens goals = addMissions(parts, menu, run.gameOver, daily);

    // ---- rewards and adverts
    offerRevivalVideo(parts, run.videoButton, run.videoReward);
    offerShopVideo(parts, menu.coinShop);
    addLinkRewards(parts, menu.panel);
    eng::GameObject* rating = buildRatingPrompt(parts);
    countsTowardsRating(
        {menu.shopButton, menu.charactersButton, menu.settingsButton, run.homeButton, run.againButton}, rating);
    addSaveFailedNotice(parts);  // adds nothing to the canvas until a save fails
    buildAdvertOverlay(parts);   // last on the canvas: drawn over everything

    // ---- links that only set fields, now that every screen exists: they add
    // nothing, so where they stand does not matter
    menu.play->fondoEfect = run.fondoEfecto;
    menu.play->Game = world.world;
    run.home->activar = menu.panel;
    run.again->activar = menu.panel;
    run.againTap->objetivo = menu.playButton;
    run.againTap->unlessShown = {eng::ObjRef(rating)};
    // The back key closes a prompt over a sub-panel before the sub-panel.
    menu.backKey->panel2 = rating;
    menu.backKey->panel5 = settings.panel;
    // Every panel that can stand over the main menu or a run.
    setReplayExit({run.gameOver, run.deathMenu, pause.panel, pause.confirm, pause.countdown, run.heartShop,
                   menu.intro, daily, goals.missions, goals.achievements, goals.stats, menu.coinShop,
                   menu.characters, menu.exitPanel, settings.panel, rating, menu.sinMonedas},
                  run.pauseButton, menu.panel);
}

}  // namespace cumulo::content
