#include "game/rewards/advert_screen.h"

#include <algorithm>

#include "engine/ads.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "game/menus/pausa.h"

namespace cumulo {

void AdvertScreen::onFrame() {
    eng::AdService& service = eng::adService();
    service.update(eng::time().unscaledDeltaTime);

    eng::AdService::Showing s = service.showing();
    if (eng::GameObject* p = panel.get()) p->setActive(s.active);
    if (!s.active) return;
    // An advert takes the whole screen, as another app would on a phone: a
    // live run under it (the character just brought back by a watched video)
    // pauses, so nothing happens unseen and the player comes back to the
    // pause panel and its countdown.
    PausarPorFoco();
    if (eng::GameObject* c = cerrar.get()) c->setActive(s.closable);
    bool rewarded = s.kind == eng::Advert::Kind::Rewarded;
    if (eng::GameObject* v = video.get()) v->setActive(rewarded);
    if (eng::GameObject* b = barra.get()) {
        b->setActive(rewarded);
        if (rewarded && s.length > 0) {
            float f = static_cast<float>(std::clamp(s.elapsed / s.length, 0.0, 1.0));
            if (auto* sprite = b->get<eng::Sprite>()) sprite->size.x = std::max(1.0f, barraAncho * f);
            eng::Vec3 pos = b->position();
            pos.x = barraIzquierda + barraAncho * f / 2;
            b->setPosition(pos);
        }
    }
}

void AdvertCloser::onTapped() { eng::adService().closeShowing(); }

}  // namespace cumulo
