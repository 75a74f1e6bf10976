/*
 * Keeps the sprite's alpha and the object's local scale from creation and restores both whenever
 * the object is activated.
 */
#include "game/powers/vista_poder.h"

#include "engine/components.h"

namespace cumulo {

void VistaPoder::onCreated() {
    if (auto* s = gameObject()->get<eng::Sprite>()) alfa_ = s->color.a;
    escala_ = gameObject()->localScale();
}

void VistaPoder::onActivated() {
    if (auto* s = gameObject()->get<eng::Sprite>()) s->color.a = alfa_;
    gameObject()->setLocalScale(escala_);
}

}  // namespace cumulo
