#include "game/rewards/ads_android_bonifi.h"

#include "game/run/partida_actual.h"

namespace cumulo {

void AdsAndroidBonifi::Inicializar() {
    rewardedAd = eng::adService().createRewarded(adUnitId);
    rewardedAd->OnAdLoaded += HandleRewardedAdLoaded;
    rewardedAd->OnAdFailedToLoad += HandleRewardedAdFailedToLoad;
    rewardedAd->OnAdOpening += HandleRewardedAdOpening;
    rewardedAd->OnAdFailedToShow += HandleRewardedAdFailedToShow;
    rewardedAd->OnUserEarnedReward += HandleUserEarnedReward;
    rewardedAd->OnAdClosed += HandleRewardedAdClosed;
    eng::AdRequest request = eng::AdRequest::Builder().Build();
    ++requests;
    rewardedAd->LoadAd(request);
}

bool AdsAndroidBonifi::isLoad() { return rewardedAd && rewardedAd->IsLoaded(); }

bool AdsAndroidBonifi::MostrarAnuncio(eng::GameObject* premi) {
    premio = eng::ObjRef(premi);
    if (isLoad()) {
        PartidaActual::enVideo = true;
        ++shown;
        rewardedAd->Show();
        return true;
    }
    Inicializar();
    PartidaActual::enVideo = false;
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
    PartidaActual::enVideo = false;
}

void AdsAndroidBonifi::HandleUserEarnedReward(eng::Advert&, const eng::AdRewardArgs&) {
    // Activating an object that is already active runs none of its reactions,
    // so a reward object left active does not grant twice.
    if (eng::GameObject* p = premio.get()) p->setActive(true);
    solicitud = 0;
    PartidaActual::enVideo = false;
    Inicializar();
}

void AdsAndroidBonifi::HandleRewardedAdClosed(eng::Advert&, const eng::AdArgs&) {
    Inicializar();
    PartidaActual::enVideo = false;
}

void AdsAndroidBonifi::Reset() {
    rewardedAd.reset();
    premio = nullptr;
    solicitud = 0;
    solicitudPermi = 13;
    requests = 0;
    shown = 0;
}

}  // namespace cumulo
