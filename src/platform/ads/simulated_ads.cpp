/*
 * Adverts pass their load and show calls to the service, which answers through a queue: update
 * moves the clock on, settles the loads that have fallen due, then raises the queued events.
 * Handlers are therefore called from update, not from inside LoadAd or Show. The service holds its
 * adverts weakly, except while one is on screen or has an event queued. The mode counts when a
 * load falls due and when a show is attempted, so changing it also affects adverts already
 * loading.
 */
#include "platform/ads/simulated_ads.h"

#include <algorithm>

namespace plat {

// The service writes both flags: `loading` lasts from startLoad until the load falls due, `loaded`
// from a filled load until the next show attempt.
class SimulatedAds::SimAdvert : public eng::Advert {
public:
    SimAdvert(Kind k, std::string unit, SimulatedAds* s) : Advert(k, std::move(unit)), service_(s) {}
    void LoadAd(const eng::AdRequest&) override { service_->startLoad(this); }
    bool IsLoaded() const override { return loaded; }
    void Show() override { service_->show(this); }

    bool loaded = false;
    bool loading = false;

private:
    SimulatedAds* service_;
};

SimulatedAds& SimulatedAds::instance() {
    static SimulatedAds s;
    return s;
}

bool SimulatedAds::setMode(const std::string& mode) {
    Mode m;
    if (mode == "fill")
        m = Mode::Fill;
    else if (mode == "empty")
        m = Mode::Empty;
    else if (mode == "fail")
        m = Mode::Fail;
    else
        return false;
    instance().mode_ = m;
    eng::setAdService(&instance());
    return true;
}

// The clock restarts at 0, so old due times must go with it. An advert the game still holds is no
// longer in live_, and its later LoadAd and Show calls do nothing. The mode is kept.
void SimulatedAds::reset() {
    clock_ = 0;
    live_.clear();
    loads_.clear();
    events_.clear();
    onScreen_.reset();
    shownAt_ = 0;
    rewardRaised_ = false;
    loadsStarted_ = 0;
    showsOpened_ = 0;
}

std::shared_ptr<eng::Advert> SimulatedAds::make(eng::Advert::Kind k, const std::string& unit) {
    auto a = std::make_shared<SimAdvert>(k, unit, this);
    std::erase_if(live_, [](const std::weak_ptr<eng::Advert>& w) { return w.expired(); });
    live_.push_back(a);
    return a;
}

std::shared_ptr<eng::Advert> SimulatedAds::createInterstitial(const std::string& unitId) {
    return make(eng::Advert::Kind::Interstitial, unitId);
}

std::shared_ptr<eng::Advert> SimulatedAds::createRewarded(const std::string& unitId) {
    return make(eng::Advert::Kind::Rewarded, unitId);
}

// Turns the plain pointer an advert gives of itself into an owner the queue can hold; null once
// reset has forgotten the advert.
std::shared_ptr<eng::Advert> SimulatedAds::lockOf(const SimAdvert* a) const {
    for (auto& w : live_)
        if (auto sp = w.lock(); sp.get() == a) return sp;
    return nullptr;
}

void SimulatedAds::startLoad(SimAdvert* a) {
    // A second load of an advert that is loading or loaded changes nothing.
    if (a->loading || a->loaded) return;
    auto sp = lockOf(a);
    if (!sp) return;
    a->loading = true;
    ++loadsStarted_;
    loads_.push_back({sp, clock_ + kLoadSeconds});
}

void SimulatedAds::show(SimAdvert* a) {
    auto sp = lockOf(a);
    if (!sp) return;
    // In Fail mode loads still fill, and the refusal comes here; a second advert is refused too
    // while one is on screen.
    bool could = a->loaded && mode_ != Mode::Fail && !onScreen_;
    // A show attempt uses the advert up, whether or not it reaches the screen.
    a->loaded = false;
    if (!could) {
        events_.push_back({sp, Ev::FailedToShow});
        return;
    }
    onScreen_ = sp;
    shownAt_ = clock_;
    rewardRaised_ = false;
    ++showsOpened_;
    events_.push_back({sp, Ev::Opening});
}

void SimulatedAds::raise(eng::Advert& ad, Ev ev) {
    switch (ev) {
        case Ev::Loaded:
            ad.OnAdLoaded.raise({});
            break;
        case Ev::FailedToLoad:
            ad.OnAdFailedToLoad.raise({3, "no fill"});
            break;
        case Ev::Opening:
            ad.OnAdOpening.raise({});
            break;
        case Ev::FailedToShow:
            ad.OnAdFailedToShow.raise({1, "the advert could not be shown"});
            break;
        case Ev::Reward:
            ad.OnUserEarnedReward.raise({"reward", 1});
            break;
        case Ev::Closed:
            ad.OnAdClosed.raise({});
            break;
    }
}

void SimulatedAds::update(double realSeconds) {
    if (realSeconds > 0) clock_ += realSeconds;

    // Loads that are over, in the order they were started.
    std::vector<Load> due;
    // The small slack absorbs rounding: frame times that add up to a hair under 0.5 still complete
    // a load started at 0.
    std::erase_if(loads_, [&](const Load& l) {
        if (l.due > clock_ + 1e-9) return false;
        due.push_back(l);
        return true;
    });
    for (auto& l : due) {
        auto sp = l.ad.lock();
        if (!sp) continue;  // dropped by its holder: nobody is listening
        auto* a = static_cast<SimAdvert*>(sp.get());
        // Cleared before the result is raised, so a handler of the failure can call LoadAd again
        // at once.
        a->loading = false;
        bool ok = mode_ != Mode::Empty;
        a->loaded = ok;
        events_.push_back({sp, ok ? Ev::Loaded : Ev::FailedToLoad});
    }

    // The flag limits the reward to one per show. A video closed at 4 seconds has already left
    // onScreen_ and earns none.
    if (onScreen_ && onScreen_->kind() == eng::Advert::Kind::Rewarded && !rewardRaised_ &&
        clock_ - shownAt_ >= kVideoSeconds - 1e-9) {
        rewardRaised_ = true;
        events_.push_back({onScreen_, Ev::Reward});
    }

    // Handlers may start loads or shows; what they queue waits for the next update.
    auto batch = std::move(events_);
    events_.clear();
    for (auto& p : batch) raise(*p.ad, p.ev);
}

eng::AdService::Showing SimulatedAds::showing() const {
    Showing s;
    if (!onScreen_) return s;
    s.active = true;
    s.kind = onScreen_->kind();
    s.elapsed = clock_ - shownAt_;
    s.unitId = onScreen_->unitId();
    if (s.kind == eng::Advert::Kind::Rewarded) {
        s.length = kVideoSeconds;
        s.closable = true;  // closing early forfeits the reward
    } else {
        s.closable = s.elapsed >= kInterstitialCloseAfter - 1e-9;
    }
    return s;
}

void SimulatedAds::closeShowing() {
    if (!onScreen_) return;
    // The rule holds for direct calls too: closing an interstitial at 1.5 seconds does nothing.
    if (!showing().closable) return;
    auto ad = std::move(onScreen_);
    onScreen_.reset();
    // The queue holds the advert, so its closed event arrives even when its
    // holder has already moved on to a new one.
    events_.push_back({std::move(ad), Ev::Closed});
}

}  // namespace plat
