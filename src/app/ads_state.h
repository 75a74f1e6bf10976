#pragma once
namespace eng {
class Engine;
}
namespace plat {
class HeadlessPlatform;
}

namespace app {
class StateView;

// State sections "ads" (both advert holders and the advert on screen) and
// "opened" (web addresses opened since start, oldest first).
void addAdsState(StateView& view, eng::Engine& e, plat::HeadlessPlatform& platform);

}  // namespace app
