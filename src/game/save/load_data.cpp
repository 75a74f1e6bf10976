#include "game/save/load_data.h"

#include "engine/engine.h"
#include "game/rewards/ads_android_bonifi.h"
#include "game/rewards/ads_interstitial.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace cumulo {

void LoadData::onCreated() {
    SaveLoad::LoadDataG();
    SaveLoad::LoadDataFechas();
    SaveLoad::LoadDataEvaluador();
    AdsAndroidBonifi::Inicializar();
    ADSInterstitial::Inicializar();
    ConfigEstatic::ismusica = SaveLoad::evaluador->isMusica;
    ConfigEstatic::isSonido = SaveLoad::evaluador->isSonido;
    invoke(&LoadData::ReiniciarBono, 400.0f, "ReiniciarBono");
    eng::engine().platform().keepScreenOn(true);
}

void LoadData::ReiniciarBono() {
    if (!AdsAndroidBonifi::isLoad()) AdsAndroidBonifi::Inicializar();
    invoke(&LoadData::ReiniciarBono, 250.0f, "ReiniciarBono");
}

}  // namespace cumulo
