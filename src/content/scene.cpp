#include "content/scene.h"

#include "engine/components.h"
#include "engine/scene.h"
#include "game/run/control.h"

namespace cumulo::content {

void buildScene(eng::Scene& scene) {
    eng::GameObject* camObj = scene.create("FollowCam");
    auto* cam = camObj->add<eng::FollowCamera>();
    cam->orthoSize = 5.6f;

    eng::GameObject* player = scene.create("PlayerJugador1");
    player->tag = "Player";
    auto* sprite = player->add<eng::Sprite>();
    sprite->sprite = "player1";
    sprite->size = {1.4f, 1.4f};
    auto* col = player->add<eng::Collider>();
    col->shape = eng::Collider::Shape::Circle;
    col->radius = 0.5f;
    eng::GameObject* jet = scene.create("Jet", player);
    jet->localPosition = {-0.45f, -0.55f, 0};
    jet->add<eng::Sprite>()->sprite = "jet";
    eng::GameObject* jetFlip = scene.create("JetFlip", player);
    jetFlip->localPosition = {0.45f, -0.55f, 0};
    auto* fs = jetFlip->add<eng::Sprite>();
    fs->sprite = "jet";
    fs->flipX = true;
    jetFlip->setActive(false);
    auto* step = player->add<eng::AudioSource>();
    step->clip = "sfx_step";
    player->addWith<Control>([&](Control& c) {
        c.jet = jet;
        c.jetFlip = jetFlip;
        c.audio = step;
    });
    cam->follow(player);
}

}  // namespace cumulo::content
