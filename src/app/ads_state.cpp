/*
 * Adds two JSON sections to a StateView. Their callbacks hold no copy of the advert state: when
 * run, they read the current game's two holders, the process-wide advert service and the
 * platform's list of opened addresses. The function itself only registers them.
 */
#include "app/ads_state.h"

#include "app/state.h"
#include "engine/ads.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/rewards/ads_android_bonifi.h"
#include "game/rewards/ads_interstitial.h"
#include "platform/headless/headless_platform.h"

namespace app {

void addAdsState(StateView& view, eng::Engine& e, plat::HeadlessPlatform& platform) {
    (void)e;  // the holders are the current game state's; the service is process-wide
    view.addSection("ads", [] {
        using cumulo::game;
        json out = json::object();
        out["interstitial"] = {{"loaded", game().adsInterstitial.isLoad()},
                               {"solicitud", game().adsInterstitial.solicitud},
                               {"requests", game().adsInterstitial.requests},
                               {"shown", game().adsInterstitial.shown}};
        // May be null; "premio" is then written as JSON null, so the key stays present.
        eng::GameObject* premio = game().adsAndroidBonifi.premioActual();
        out["rewarded"] = {{"loaded", game().adsAndroidBonifi.isLoad()},
                           {"solicitud", game().adsAndroidBonifi.solicitud},
                           {"requests", game().adsAndroidBonifi.requests},
                           {"shown", game().adsAndroidBonifi.shown},
                           {"premio", premio ? json(premio->name) : json(nullptr)}};
        eng::AdService::Showing s = eng::adService().showing();
        json screen = json::object();
        screen["active"] = s.active;
        // The details are added only while an advert is showing; otherwise "onScreen" is just
        // {"active": false}.
        if (s.active) {
            screen["kind"] = s.kind == eng::Advert::Kind::Rewarded ? "rewarded" : "interstitial";
            screen["elapsed"] = s.elapsed;
            screen["closable"] = s.closable;
        }
        out["onScreen"] = screen;
        return out;
    });
    // The platform is captured by reference, so it must outlive any use of this section.
    view.addSection("opened", [&platform] {
        json list = json::array();
        for (auto& url : platform.opened) list.push_back(url);
        return list;
    });
}

}  // namespace app
