#include "game/save/load_data.h"

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/replay/replay_state.h"
#include "game/rewards/ads_android_bonifi.h"
#include "game/rewards/ads_interstitial.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace cumulo {

void LoadData::onCreated() {
    // What a kill between a write and its rename left, for every file the
    // game keeps in its folder; the files themselves are whole (old or new).
    static constexpr std::string_view owned[] = {
        SaveLoad::FileDatos,        SaveLoad::FileFechas, SaveLoad::FileEvaluador, ReplayState::kLastFile,
        ReplayState::kBestFile,     DailyHistory::kFile,  GhostSettings::kFile,    PadSettings::kFile,
        GhostSettings::kMotionFile, Goals::kFile,         Goals::kStatsFile};
    game().saveLoad.clearStaleTemporaries(owned);
    game().saveLoad.LoadDataG();
    game().saveLoad.LoadDataFechas();
    game().saveLoad.LoadDataEvaluador();
    game().goals.load();  // after the coins: a payment a stop cut short is settled against them
    game().adsAndroidBonifi.Inicializar();
    game().adsInterstitial.Inicializar();
    game().configEstatic.ismusica = game().saveLoad.evaluador->isMusica;
    game().configEstatic.isSonido = game().saveLoad.evaluador->isSonido;
    invoke(&LoadData::ReiniciarBono, 400.0f, "ReiniciarBono");
    eng::engine().platform().keepScreenOn(true);
}

void LoadData::ReiniciarBono() {
    if (!game().adsAndroidBonifi.isLoad()) game().adsAndroidBonifi.Inicializar();
    invoke(&LoadData::ReiniciarBono, 250.0f, "ReiniciarBono");
}

}  // namespace cumulo
