/*
 * Each frame, sorts the hazards waiting just above the view into three columns, then shows or
 * hides each column's marker to match. Without a main camera the markers stay as they were.
 */
#include "game/hazards/hazard_warning.h"

#include <cmath>

#include "engine/engine.h"

namespace cumulo {

void HazardWarning::onFrame() {
    eng::Engine& e = eng::engine();
    eng::Camera* cam = e.mainCamera();
    if (!cam) return;
    float top = cam->screenToWorld({0, 0}).y;
    bool hay[3] = {false, false, false};
    e.scene().forEachWithTag("Malo", [&](const eng::GameObject& h) {
        eng::Vec3 p = h.position();
        if (p.y <= top || p.y > top + alcance) return;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(p.x - columnasX[i]) < anchoColumna) hay[i] = true;
    });
    // The phase comes from one clock reading, so the markers blink together: with parpadeo 0.25 a
    // cycle lasts 0.5 s, and 0.6 s leaves 0.1, lit.
    bool encendido = std::fmod(e.time().time, 2.0 * parpadeo) < parpadeo;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* m = marcas[i].get();
        if (!m) continue;
        m->setActive(hay[i]);
        if (!hay[i]) continue;
        m->setPosition({columnasX[i], top - margen, 0});
        // It blinks by brightness, never see-through: nothing behind it may
        // show through the warning.
        if (auto* s = m->get<eng::Sprite>()) {
            const float luz = encendido ? 1.0f : 0.7f;
            s->color = {luz, luz, luz, 1.0f};
        }
    }
}

}  // namespace cumulo
