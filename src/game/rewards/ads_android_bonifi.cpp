#include "game/rewards/ads_android_bonifi.h"

#include "game/game_state.h"

namespace cumulo {

namespace {
// An event handler that calls `handler` on the holder of the current game
// state: an advert the network still holds may outlive the holder that made it.
template <class Args>
auto onCurrent(void (AdsAndroidBonifi::*handler)(eng::Advert&, const Args&)) {
    return
        [handler](eng::Advert& sender, const Args& args) { (game().adsAndroidBonifi.*handler)(sender, args); };
}
}  // namespace

void AdsAndroidBonifi::Inicializar() {
    rewardedAd = eng::adService().createRewarded(adUnitId);
    rewardedAd->OnAdLoaded += onCurrent(&AdsAndroidBonifi::HandleRewardedAdLoaded);
    rewardedAd->OnAdFailedToLoad += onCurrent(&AdsAndroidBonifi::HandleRewardedAdFailedToLoad);
    rewardedAd->OnAdOpening += onCurrent(&AdsAndroidBonifi::HandleRewardedAdOpening);
    rewardedAd->OnAdFailedToShow += onCurrent(&AdsAndroidBonifi::HandleRewardedAdFailedToShow);
    rewardedAd->OnUserEarnedReward += onCurrent(&AdsAndroidBonifi::HandleUserEarnedReward);
    rewardedAd->OnAdClosed += onCurrent(&AdsAndroidBonifi::HandleRewardedAdClosed);
    eng::AdRequest request = eng::AdRequest::Builder().Build();
    ++requests;
    rewardedAd->LoadAd(request);
}

bool AdsAndroidBonifi::isLoad() const { return rewardedAd && rewardedAd->IsLoaded(); }

bool AdsAndroidBonifi::MostrarAnuncio(eng::GameObject* premi) {
    premio = eng::ObjRef(premi);
    if (isLoad()) {
        game().partidaActual.enVideo = true;
        ++shown;
        rewardedAd->Show();
        return true;
    }
    Inicializar();
    game().partidaActual.enVideo = false;
    return false;
}

void AdsAndroidBonifi::HandleRewardedAdLoaded(eng::Advert&, const eng::AdArgs&) { solicitud = 0; }

void AdsAndroidBonifi::HandleRewardedAdFailedToLoad(eng::Advert&, const eng::AdErrorArgs&) {
    solicitud += 1;
    if (solicitud < solicitudPermi) Inicializar();
}

void AdsAndroidBonifi::HandleRewardedAdOpening(eng::Advert&, const eng::AdArgs&) { solicitud = 0; }

void AdsAndroidBonifi::HandleRewardedAdFailedToShow(eng::Advert&, const eng::AdErrorArgs&) {
    solicitud += 1;
    if (solicitud < solicitudPermi) Inicializar();
    game().partidaActual.enVideo = false;
}

void AdsAndroidBonifi::HandleUserEarnedReward(eng::Advert&, const eng::AdRewardArgs&) {
    // Activating an object that is already active runs none of its reactions,
    // so a reward object left active does not grant twice.
    if (eng::GameObject* p = premio.get()) p->setActive(true);
    solicitud = 0;
    game().partidaActual.enVideo = false;
    Inicializar();
}

void AdsAndroidBonifi::HandleRewardedAdClosed(eng::Advert&, const eng::AdArgs&) {
    Inicializar();
    game().partidaActual.enVideo = false;
}

void AdsAndroidBonifi::Reset() {
    std::string unit = std::move(adUnitId);
    *this = AdsAndroidBonifi{};
    adUnitId = std::move(unit);
}

}  // namespace cumulo
