#include "game/rewards/advert_screen.h"

#include <algorithm>

#include "engine/ads.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/menus/pausa.h"
#include "game/run/find.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void AdvertScreen::onFrame() {
    eng::AdService& service = eng::adService();
    service.update(eng::time().unscaledDeltaTime);

    eng::AdService::Showing s = service.showing();
    if (eng::GameObject* p = panel.get()) p->setActive(s.active);
    if (!s.active) {
        if (revivedUnder_) resumeRevivedRun();
        return;
    }
    bool rewarded = s.kind == eng::Advert::Kind::Rewarded;
    // An advert takes the whole screen, as another app would on a phone: a
    // live run under it (the character just brought back by a watched video)
    // pauses, so nothing happens unseen.
    // A pause still waiting for the revived character counts as well.
    if ((PausarPorFoco() || game().pendingPause) && rewarded) revivedUnder_ = true;
    if (eng::GameObject* c = cerrar.get()) c->setActive(s.closable);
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

void AdvertScreen::resumeRevivedRun() {
    const PartidaActual& run = game().partidaActual;
    eng::GameObject* pausa = FindInActiveObjectByName("PanelMenuP");
    const bool paused = pausa && pausa->activeInHierarchy();
    // The pause is still on its way (the character's quarter second): the
    // run pauses first, then this resumes it.
    if (!paused && game().pendingPause && run.conVida && run.jugando) return;
    revivedUnder_ = false;
    // Still the paused, live run, with the player in front of it.
    if (!paused || !run.jugando || !run.conVida || !eng::time().focused) return;
    Reanudar(pausa, FindInActiveObjectByName("ImageContador"), FindInActiveObjectByName("ImagePause"));
}

void AdvertCloser::onTapped() { eng::adService().closeShowing(); }

}  // namespace cumulo
