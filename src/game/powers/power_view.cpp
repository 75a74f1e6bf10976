/*
 * Remembers the sprite's alpha and the object's local scale at creation, then writes both back at
 * each activation.
 */
#include "game/powers/power_view.h"

#include "engine/components.h"

namespace cumulo {

void PowerView::onCreated() {
    if (auto* s = gameObject()->get<eng::Sprite>()) alfa_ = s->color.a;
    escala_ = gameObject()->localScale();
}

void PowerView::onActivated() {
    if (auto* s = gameObject()->get<eng::Sprite>()) s->color.a = alfa_;
    gameObject()->setLocalScale(escala_);
}

}  // namespace cumulo
