#include "content/scene.h"

#include "content/background.h"
#include "content/builders.h"
#include "content/game_world.h"
#include "content/main_menu.h"
#include "content/menus_wiring.h"
#include "content/replay_ui.h"
#include "content/rewards.h"
#include "content/world_templates.h"
#include "engine/components.h"
#include "engine/scene.h"

namespace cumulo::content {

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

    WorldTemplates templates = makeWorldTemplates();
    buildGameWorld(parts, templates);

    parts.canvas = scene.create("Canvas");
    parts.canvas->ui = true;
    buildRunUi(parts, templates);
    buildMainMenu(parts);
    buildAudio(parts);
    buildReplayUi(parts);
    buildRewards(parts);  // last: wires into the others' controls; its advert overlay is on top
    finishMenus(parts);   // back keys of panels built after the menus
}

}  // namespace cumulo::content
