/*
 * Finds the scene's follow camera when the character is created and, if there is one, points it at
 * the character on start.
 */
#include "game/run/cam_personajes.h"

#include "engine/engine.h"

namespace cumulo {

void CamPersonajes::onCreated() {
    eng::GameObject* o = eng::scene().find("FollowCam");  // active objects only
    cam = eng::CompRef<eng::FollowCamera>(o ? o->get<eng::FollowCamera>() : nullptr);
}

void CamPersonajes::onStart() {
    if (eng::FollowCamera* c = cam.get()) c->follow(gameObject());
}

}  // namespace cumulo
