#pragma once
// The rewarded video holder: keeps one video loaded in advance and, when the
// player has watched one, activates the reward object of the last request.
#include <memory>
#include <string>

#include "engine/ads.h"
#include "engine/object.h"

namespace cumulo {

class AdsAndroidBonifi {
public:
    static inline int solicitud = 0;  // failed loads or shows in a row
    static inline int solicitudPermi = 13;

    // Deployment setting: the rewarded ad unit (the scene sets it).
    static inline std::string adUnitId;

    static void Inicializar();
    static bool isLoad();
    // Remembers `premi` and shows the video if one is loaded; true when shown.
    static bool MostrarAnuncio(eng::GameObject* premi);

    static void HandleRewardedAdLoaded(eng::Advert& sender, const eng::AdArgs& args);
    static void HandleRewardedAdFailedToLoad(eng::Advert& sender, const eng::AdErrorArgs& args);
    static void HandleRewardedAdOpening(eng::Advert& sender, const eng::AdArgs& args);
    static void HandleRewardedAdFailedToShow(eng::Advert& sender, const eng::AdErrorArgs& args);
    static void HandleUserEarnedReward(eng::Advert& sender, const eng::AdRewardArgs& args);
    static void HandleRewardedAdClosed(eng::Advert& sender, const eng::AdArgs& args);

    // For the console and tests.
    static inline int requests = 0;
    static inline int shown = 0;
    static eng::GameObject* premioActual() { return premio.get(); }
    static const eng::Advert* current() { return rewardedAd.get(); }
    static void Reset();

private:
    static inline std::shared_ptr<eng::Advert> rewardedAd;
    static inline eng::ObjRef premio;
};

}  // namespace cumulo
