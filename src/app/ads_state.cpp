#include "app/ads_state.h"

#include "app/state.h"
#include "engine/ads.h"
#include "engine/engine.h"
#include "game/rewards/ads_android_bonifi.h"
#include "game/rewards/ads_interstitial.h"
#include "platform/headless/headless_platform.h"

namespace app {

void addAdsState(StateView& view, eng::Engine& e, plat::HeadlessPlatform& platform) {
    (void)e;  // the holders and the service are process-wide
    view.addSection("ads", [] {
        using cumulo::ADSInterstitial;
        using cumulo::AdsAndroidBonifi;
        json out = json::object();
        out["interstitial"] = {{"loaded", ADSInterstitial::isLoad()},
                               {"solicitud", ADSInterstitial::solicitud},
                               {"requests", ADSInterstitial::requests},
                               {"shown", ADSInterstitial::shown}};
        eng::GameObject* premio = AdsAndroidBonifi::premioActual();
        out["rewarded"] = {{"loaded", AdsAndroidBonifi::isLoad()},
                           {"solicitud", AdsAndroidBonifi::solicitud},
                           {"requests", AdsAndroidBonifi::requests},
                           {"shown", AdsAndroidBonifi::shown},
                           {"premio", premio ? json(premio->name) : json(nullptr)}};
        eng::AdService::Showing s = eng::adService().showing();
        json screen = json::object();
        screen["active"] = s.active;
        if (s.active) {
            screen["kind"] = s.kind == eng::Advert::Kind::Rewarded ? "rewarded" : "interstitial";
            screen["elapsed"] = s.elapsed;
            screen["closable"] = s.closable;
        }
        out["onScreen"] = screen;
        return out;
    });
    view.addSection("opened", [&platform] {
        json list = json::array();
        for (auto& url : platform.opened) list.push_back(url);
        return list;
    });
}

}  // namespace app
