#include "app/session.h"

#include "content/audio/synth.h"
#include "content/scene.h"
#include "engine/ads.h"
#include "engine/datetime.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "game/i18n/config.h"
#include "game/menus/pausa.h"
#include "game/replay/replay_state.h"
#include "game/rewards/ads_android_bonifi.h"
#include "game/rewards/ads_interstitial.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"
#include "platform/ads/simulated_ads.h"

namespace app {

void resetProcessState() {
    cumulo::PartidaActual::RestoreInitial();
    cumulo::forgetPendingPause();
    cumulo::SaveLoad::ResetRecords();
    cumulo::SaveLoad::setDataDir("");
    cumulo::SaveLoad::congelado = false;
    cumulo::ReplayState::reset();
    cumulo::ConfigEstatic::RestoreInitial();
    cumulo::Config::RestoreInitial();
    cumulo::DeviceLanguage::set("");
    cumulo::AdsAndroidBonifi::Reset();
    cumulo::ADSInterstitial::Reset();
    plat::SimulatedAds::instance().reset();
    plat::SimulatedAds::instance().setMode(plat::SimulatedAds::Mode::Fill);
    eng::setAdService(nullptr);
    eng::Random::seed(eng::Random::kDefaultSeed);
    eng::Log::clear();
    eng::Log::setEcho({});
    eng::DateTime::setNowProvider({});
    eng::Resources::setRoots({});
}

void startSession(eng::Engine& engine, const SessionSetup& s) {
    resetProcessState();
    eng::Resources::setRoots({s.assets});
    eng::Random::seed(s.seed);
    eng::DateTime::setNowProvider(s.clock);
    eng::Log::setEcho(s.logEcho);
    engine.clipLength = [](const std::string& id) {
        return cumulo::synth::hasClip(id) ? cumulo::synth::clipDuration(id) : 0.0;
    };
    cumulo::SaveLoad::setDataDir(s.dataDir);
    cumulo::replayState().recorder.setGameVersion(CUMULO_VERSION);
    cumulo::DeviceLanguage::set(s.language);
    cumulo::Config::Load();
    plat::SimulatedAds::setMode(s.ads);
    cumulo::content::buildScene(engine.scene());
    engine.start();
}

void windowFocusChanged(bool focused) {
    if (cumulo::replayState().playing()) return;
    if (focused) {
        cumulo::replayState().focusBack();
        cumulo::windowFocusBack();
    } else {
        cumulo::replayState().focusLost();
        cumulo::windowFocusLost();
    }
}

}  // namespace app
