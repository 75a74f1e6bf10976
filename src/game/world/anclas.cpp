/*
 * Copies the target's height plus desfaseY at start and each frame, keeping x and zeroing z;
 * without a target nothing moves.
 */
#include "game/world/anclas.h"

namespace cumulo {

void FollowPlayer::onStart() { Seguir(); }
void FollowPlayer::onFrame() { Seguir(); }

void FollowPlayer::Seguir() {
    eng::GameObject* o = objetivo.get();
    if (!o) return;
    eng::GameObject* self = gameObject();
    eng::Vec3 p = self->position();
    self->setPosition({p.x, o->position().y + desfaseY, 0});
}

}  // namespace cumulo
