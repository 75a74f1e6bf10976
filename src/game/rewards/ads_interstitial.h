#pragma once
// The interstitial advert holder: keeps one interstitial loaded in advance,
// shows it when the action counter asks, and reloads after each use.
// One of the game state's parts (`game().adsInterstitial`, game/game_state.h).
#include <memory>
#include <string>

#include "engine/ads.h"

namespace cumulo {

class ADSInterstitial {
public:
    int solicitud = 0;        // failed loads in a row
    int solicitudPermi = 13;  // then the holder stops retrying by itself

    // Deployment setting: the interstitial ad unit (the scene sets it).
    std::string adUnitId;

    void Inicializar();
    bool isLoad() const;
    void MostrarAnuncio();

    // The advert's events reach the holder of the current game state.
    void HandleOnAdLoaded(eng::Advert& sender, const eng::AdArgs& args);
    void HandleOnAdFailedToLoad(eng::Advert& sender, const eng::AdErrorArgs& args);
    void HandleOnAdOpened(eng::Advert& sender, const eng::AdArgs& args);
    void HandleOnAdClosed(eng::Advert& sender, const eng::AdArgs& args);
    void HandleOnAdLeavingApplication(eng::Advert& sender, const eng::AdArgs& args);

    // For the console and tests: loads requested and adverts shown so far,
    // and the advert object in use (null before the first Inicializar).
    int requests = 0;
    int shown = 0;
    const eng::Advert* current() const { return interstitial.get(); }
    // Back to a fresh holder's state; the ad unit is kept.
    void Reset();

private:
    std::shared_ptr<eng::Advert> interstitial;
};

}  // namespace cumulo
