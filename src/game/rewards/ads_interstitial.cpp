#include "game/rewards/ads_interstitial.h"

#include "game/game_state.h"

namespace cumulo {

namespace {
// An event handler that calls `handler` on the holder of the current game
// state: an advert the network still holds may outlive the holder that made it.
template <class Args>
auto onCurrent(void (ADSInterstitial::*handler)(eng::Advert&, const Args&)) {
    return [handler](eng::Advert& sender, const Args& args) { (game().adsInterstitial.*handler)(sender, args); };
}
}  // namespace

void ADSInterstitial::Inicializar() {
    // The previous advert object is dropped; its pending events go with it.
    interstitial = eng::adService().createInterstitial(adUnitId);
    interstitial->OnAdLoaded += onCurrent(&ADSInterstitial::HandleOnAdLoaded);
    interstitial->OnAdFailedToLoad += onCurrent(&ADSInterstitial::HandleOnAdFailedToLoad);
    interstitial->OnAdOpening += onCurrent(&ADSInterstitial::HandleOnAdOpened);
    interstitial->OnAdClosed += onCurrent(&ADSInterstitial::HandleOnAdClosed);
    interstitial->OnAdLeavingApplication += onCurrent(&ADSInterstitial::HandleOnAdLeavingApplication);
    eng::AdRequest request = eng::AdRequest::Builder().Build();
    ++requests;
    interstitial->LoadAd(request);
}

bool ADSInterstitial::isLoad() const { return interstitial && interstitial->IsLoaded(); }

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
    SaveLoad& saves = game().saveLoad;
    saves.evaluador->accionesForAds = 10;
    saves.SaveDataEvaluador();
}

void ADSInterstitial::HandleOnAdClosed(eng::Advert&, const eng::AdArgs&) {
    solicitud = 0;
    Inicializar();
}

void ADSInterstitial::HandleOnAdLeavingApplication(eng::Advert&, const eng::AdArgs&) { solicitud = 0; }

void ADSInterstitial::Reset() {
    std::string unit = std::move(adUnitId);
    *this = ADSInterstitial{};
    adUnitId = std::move(unit);
}

}  // namespace cumulo
