/*
 * Copies the parent sprite's horizontal flip to this object's sprite; if either sprite is missing,
 * nothing changes.
 */
#include "game/menus/apariencia.h"

#include "engine/components.h"

namespace cumulo {

void SpinWithParent::Copiar() {
    eng::GameObject* padre = gameObject()->parent();
    auto* suyo = padre ? padre->get<eng::Sprite>() : nullptr;
    auto* mio = gameObject()->get<eng::Sprite>();
    if (suyo && mio) mio->flipX = suyo->flipX;
}

}  // namespace cumulo
