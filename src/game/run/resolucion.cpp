#include "game/run/resolucion.h"

#include "engine/engine.h"

namespace cumulo {

void Resolucion::onStart() {
    eng::Engine& e = eng::engine();
    float ratio = (static_cast<float>(e.screenWidth) / static_cast<float>(e.screenHeight)) / targetAspect;
    if (!(ratio < 1.0f)) return;  // wide enough, or not a number
    // A zero-width screen would give an infinite lens; keep the lens as it is.
    if (!(ratio > 0.0f)) return;
    if (auto* cam = gameObject()->get<eng::FollowCamera>()) cam->setLensOrthoSize(cam->lensOrthoSize() / ratio);
}

}  // namespace cumulo
