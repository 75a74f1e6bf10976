#pragma once
// The interstitial advert holder: keeps one interstitial loaded in advance,
// shows it when the action counter asks, and reloads after each use.
#include <memory>
#include <string>

#include "engine/ads.h"

namespace cumulo {

class ADSInterstitial {
public:
    static inline int solicitud = 0;        // failed loads in a row
    static inline int solicitudPermi = 13;  // then the holder stops retrying by itself

    // Deployment setting: the interstitial ad unit (the scene sets it).
    static inline std::string adUnitId;

    static void Inicializar();
    static bool isLoad();
    static void MostrarAnuncio();

    static void HandleOnAdLoaded(eng::Advert& sender, const eng::AdArgs& args);
    static void HandleOnAdFailedToLoad(eng::Advert& sender, const eng::AdErrorArgs& args);
    static void HandleOnAdOpened(eng::Advert& sender, const eng::AdArgs& args);
    static void HandleOnAdClosed(eng::Advert& sender, const eng::AdArgs& args);
    static void HandleOnAdLeavingApplication(eng::Advert& sender, const eng::AdArgs& args);

    // For the console and tests: loads requested and adverts shown so far,
    // and the advert object in use (null before the first Inicializar).
    static inline int requests = 0;
    static inline int shown = 0;
    static const eng::Advert* current() { return interstitial.get(); }
    // Back to the process-start state.
    static void Reset();

private:
    static inline std::shared_ptr<eng::Advert> interstitial;
};

}  // namespace cumulo
