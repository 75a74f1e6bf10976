#pragma once
// The rewarded video holder: keeps one video loaded in advance and, when the
// player has watched one, activates the reward object of the last request.
// One of the game state's parts (`game().adsAndroidBonifi`, game/game_state.h).
#include <memory>
#include <string>

#include "engine/ads.h"
#include "engine/object.h"

namespace cumulo {

class AdsAndroidBonifi {
public:
    int solicitud = 0;  // failed loads or shows in a row
    int solicitudPermi = 13;

    // Deployment setting: the rewarded ad unit (the scene sets it).
    std::string adUnitId;

    void Inicializar();
    bool isLoad() const;
    // Remembers `premi` and shows the video if one is loaded; true when shown.
    bool MostrarAnuncio(eng::GameObject* premi);

    // The advert's events reach the holder of the current game state.
    void HandleRewardedAdLoaded(eng::Advert& sender, const eng::AdArgs& args);
    void HandleRewardedAdFailedToLoad(eng::Advert& sender, const eng::AdErrorArgs& args);
    void HandleRewardedAdOpening(eng::Advert& sender, const eng::AdArgs& args);
    void HandleRewardedAdFailedToShow(eng::Advert& sender, const eng::AdErrorArgs& args);
    void HandleUserEarnedReward(eng::Advert& sender, const eng::AdRewardArgs& args);
    void HandleRewardedAdClosed(eng::Advert& sender, const eng::AdArgs& args);

    // For the console and tests.
    int requests = 0;
    int shown = 0;
    eng::GameObject* premioActual() const { return premio.get(); }
    const eng::Advert* current() const { return rewardedAd.get(); }
    // Back to a fresh holder's state; the ad unit is kept.
    void Reset();

private:
    std::shared_ptr<eng::Advert> rewardedAd;
    eng::ObjRef premio;
};

}  // namespace cumulo
