#include "game/rewards/evaluar.h"

#include "game/rewards/abrir_url.h"
#include "game/rewards/ads_interstitial.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace cumulo {

void EvaluarSiAplica::onTapped() {
    if (SaveLoad::evaluador->evaluo) {
        VerificarMostrarADS();
    } else {
        SaveLoad::evaluador->acciones += 1;
        if (SaveLoad::evaluador->acciones < ConfigEstatic::accionesEvaluar) {
            VerificarMostrarADS();
        } else if (eng::GameObject* panel = panelEvaluar.get()) {
            panel->setActive(true);
            SaveLoad::evaluador->acciones = 1;
        }
        // Without a panel the count stays where it is; the next counter
        // control that has one prompts.
    }
    SaveLoad::SaveDataEvaluador();
}

void EvaluarSiAplica::VerificarMostrarADS() {
    SaveLoad::evaluador->accionesForAds += 1;
    // Lowered only when an interstitial opens, so while none can be shown
    // every further check tries again.
    if (SaveLoad::evaluador->accionesForAds > ConfigEstatic::accionesMostrarAds)
        ADSInterstitial::MostrarAnuncio();
}

void Evaluar::onTapped() {
    SaveLoad::evaluador->evaluo = true;
    SaveLoad::SaveDataEvaluador();
    AbrirDireccion(urlTienda);
    if (eng::GameObject* panel = panelEvaluar.get()) panel->setActive(false);
}

void AbrirWeb::onTapped() { AbrirDireccion(url); }

}  // namespace cumulo
