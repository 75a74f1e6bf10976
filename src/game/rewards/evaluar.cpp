#include "game/rewards/evaluar.h"

#include "game/game_state.h"
#include "game/rewards/abrir_url.h"
#include "game/rewards/ads_interstitial.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace cumulo {

void EvaluarSiAplica::onTapped() {
    if (game().saveLoad.evaluador->evaluo) {
        VerificarMostrarADS();
    } else {
        game().saveLoad.evaluador->acciones += 1;
        if (game().saveLoad.evaluador->acciones < game().configEstatic.accionesEvaluar) {
            VerificarMostrarADS();
        } else if (eng::GameObject* panel = panelEvaluar.get()) {
            panel->setActive(true);
            game().saveLoad.evaluador->acciones = 1;
        }
        // Without a panel the count stays where it is; the next counter
        // control that has one prompts.
    }
    game().saveLoad.SaveDataEvaluador();
}

void EvaluarSiAplica::VerificarMostrarADS() {
    game().saveLoad.evaluador->accionesForAds += 1;
    // Lowered only when an interstitial opens, so while none can be shown
    // every further check tries again.
    if (game().saveLoad.evaluador->accionesForAds > game().configEstatic.accionesMostrarAds)
        game().adsInterstitial.MostrarAnuncio();
}

void Evaluar::onTapped() {
    game().saveLoad.evaluador->evaluo = true;
    game().saveLoad.SaveDataEvaluador();
    AbrirDireccion(urlTienda);
    if (eng::GameObject* panel = panelEvaluar.get()) panel->setActive(false);
}

void AbrirWeb::onTapped() { AbrirDireccion(url); }

}  // namespace cumulo
