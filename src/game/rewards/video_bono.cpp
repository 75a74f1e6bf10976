#include "game/rewards/video_bono.h"

#include "engine/datetime.h"
#include "game/game_state.h"
#include "game/rewards/ads_android_bonifi.h"
#include "game/save/save_load.h"

namespace cumulo {

void AdsAndroidSolicitarBono::onTapped() { game().adsAndroidBonifi.MostrarAnuncio(premio.get()); }

void DisponibleVideo::onFrame() {
    eng::GameObject* control = ads.get();
    if (!control) return;
    bool mostrar = game().adsAndroidBonifi.isLoad();
    // Granted today, or on a day still ahead (a clock turned back): hidden.
    if (validarFechaCorazon &&
        game().saveLoad.fechasActividad->corazonByVideo.localDay() >= eng::DateTime::Now().localDay())
        mostrar = false;
    // Decided first and set once, so the control's own reactions do not run
    // on a show-then-hide within one frame.
    control->setActive(mostrar);
}

}  // namespace cumulo
