#include "game/rewards/ads_interstitial.h"

#include "game/save/save_load.h"

namespace cumulo {

void ADSInterstitial::Inicializar() {
    // The previous advert object is dropped; its pending events go with it.
    interstitial = eng::adService().createInterstitial(adUnitId);
    interstitial->OnAdLoaded += HandleOnAdLoaded;
    interstitial->OnAdFailedToLoad += HandleOnAdFailedToLoad;
    interstitial->OnAdOpening += HandleOnAdOpened;
    interstitial->OnAdClosed += HandleOnAdClosed;
    interstitial->OnAdLeavingApplication += HandleOnAdLeavingApplication;
    eng::AdRequest request = eng::AdRequest::Builder().Build();
    ++requests;
    interstitial->LoadAd(request);
}

bool ADSInterstitial::isLoad() { return interstitial && interstitial->IsLoaded(); }

void ADSInterstitial::MostrarAnuncio() {
    if (isLoad()) {
        ++shown;
        interstitial->Show();
        return;
    }
    solicitud = 0;
    Inicializar();
}

void ADSInterstitial::HandleOnAdLoaded(eng::Advert&, const eng::AdArgs&) { solicitud = 0; }

void ADSInterstitial::HandleOnAdFailedToLoad(eng::Advert&, const eng::AdErrorArgs&) {
    solicitud += 1;
    if (solicitud < solicitudPermi) Inicializar();
}

void ADSInterstitial::HandleOnAdOpened(eng::Advert&, const eng::AdArgs&) {
    solicitud = 0;
    SaveLoad::evaluador->accionesForAds = 10;
    SaveLoad::SaveDataEvaluador();
}

void ADSInterstitial::HandleOnAdClosed(eng::Advert&, const eng::AdArgs&) {
    solicitud = 0;
    Inicializar();
}

void ADSInterstitial::HandleOnAdLeavingApplication(eng::Advert&, const eng::AdArgs&) { solicitud = 0; }

void ADSInterstitial::Reset() {
    interstitial.reset();
    solicitud = 0;
    solicitudPermi = 13;
    requests = 0;
    shown = 0;
}

}  // namespace cumulo
