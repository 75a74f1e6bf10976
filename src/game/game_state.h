#pragma once
// The game's own state, in one object: the run, the three saved records with
// their folder and freeze, the settings and the language, and both advert
// holders.
//
// The session owns the current one (a test fixture its own, one per test).
// Game code reaches it as it reaches the frame clock through eng::time():
// `game().partidaActual.conVida`, `game().saveLoad.datos->coin += 10;`,
// `game().saveLoad.SaveDataG();`. A reset is a new GameState: nothing of the
// old one carries over, so there is no list of fields to put back.
#include "game/goals/goals.h"
#include "game/i18n/config.h"
#include "game/menus/pad_settings.h"
#include "game/replay/replay_state.h"
#include "game/rewards/ads_android_bonifi.h"
#include "game/rewards/ads_interstitial.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace cumulo {

class GameState {
public:
    // A new GameState is the current one from its construction; when it is
    // destroyed, the one current before it (if still alive) is current again.
    GameState();
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Null when no GameState is alive.
    static GameState* current();

    PartidaActual partidaActual;        // the run being played
    SaveLoad saveLoad;                  // datos, fechasActividad, evaluador; their folder; the freeze
    ConfigEstatic configEstatic;        // live audio switches and the action thresholds
    DeviceLanguage deviceLanguage;      // the device language of this launch
    Config config;                      // the texts of that language
    AdsAndroidBonifi adsAndroidBonifi;  // the rewarded video holder
    ADSInterstitial adsInterstitial;    // the interstitial holder

    ReplayState replay;         // recorder, player, run seed, spawn log, daily history, ghost switch
    bool pendingPause = false;  // a focus loss the run could not take yet
    PadSettings padSettings;    // the pad's confirm and back traded
    Goals goals;                // missions and what this run did for them

private:
    GameState* previous_;
};

// The current GameState. Calling it with none alive is a fault: the message
// names it and the process aborts.
GameState& game();

}  // namespace cumulo
