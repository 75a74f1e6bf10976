#pragma once
// The advertising service as the game sees it: advert objects for an ad unit,
// their events, a request, load, is-loaded and show. A backend registers one
// service; game code reaches it through eng::adService().
//
// Events are always raised on the main thread, from AdService::update (which
// the scene drives once a frame with real time), never from inside LoadAd or
// Show, so a handler never runs in the middle of the call that caused it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Advert;

// Event details. The game reads none of them; they exist so handlers have the
// usual shape (sender, details).
struct AdArgs {};
struct AdErrorArgs {
    int code = 0;
    std::string message;
};
struct AdRewardArgs {
    std::string type;
    double amount = 0;
};

// A request with no options.
struct AdRequest {
    class Builder {
    public:
        AdRequest Build() const { return {}; }
    };
};

// One event of an advert: handlers are called in subscription order.
template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(Advert& sender, const Args& args)>;
    AdEvent(Advert* owner, const char* name) : owner_(owner), name_(name) {}
    AdEvent& operator+=(Handler h);
    void raise(const Args& args);
    std::size_t subscribers() const { return handlers_.size(); }

private:
    Advert* owner_;
    const char* name_;
    std::vector<Handler> handlers_;
};

class Advert {
public:
    enum class Kind { Interstitial, Rewarded };
    Advert(Kind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {}
    virtual ~Advert() = default;
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;

    AdEvent<AdArgs> OnAdLoaded{this, "loaded"};
    AdEvent<AdErrorArgs> OnAdFailedToLoad{this, "failedToLoad"};
    AdEvent<AdArgs> OnAdOpening{this, "opening"};
    AdEvent<AdArgs> OnAdClosed{this, "closed"};
    AdEvent<AdArgs> OnAdLeavingApplication{this, "leavingApplication"};  // interstitials
    AdEvent<AdErrorArgs> OnAdFailedToShow{this, "failedToShow"};         // rewarded videos
    AdEvent<AdRewardArgs> OnUserEarnedReward{this, "userEarnedReward"};  // rewarded videos

    virtual void LoadAd(const AdRequest& request) = 0;
    // True once a load has succeeded and until the advert has been shown.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Kind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    // Event names in the order handlers were subscribed (for tests).
    const std::vector<std::string>& subscriptionLog() const { return log_; }

private:
    template <class>
    friend class AdEvent;
    Kind kind_;
    std::string unitId_;
    std::vector<std::string> log_;
};

template <class Args>
AdEvent<Args>& AdEvent<Args>::operator+=(Handler h) {
    handlers_.push_back(std::move(h));
    owner_->log_.push_back(name_);
    return *this;
}

template <class Args>
void AdEvent<Args>::raise(const Args& args) {
    // A handler may subscribe or drop the last reference to another advert;
    // iterate over a copy so the walk stays valid.
    auto copy = handlers_;
    for (auto& h : copy) h(*owner_, args);
}

class AdService {
public:
    virtual ~AdService() = default;
    virtual std::shared_ptr<Advert> createInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<Advert> createRewarded(const std::string& unitId) = 0;

    // Advances the service by real seconds and raises the events that are due.
    virtual void update(double realSeconds) { (void)realSeconds; }

    // What is on screen now, for the scene's advert overlay.
    struct Showing {
        bool active = false;
        Advert::Kind kind = Advert::Kind::Interstitial;
        double elapsed = 0;  // real seconds on screen
        double length = 0;   // a rewarded video's full length, 0 for an interstitial
        bool closable = false;
        std::string unitId;
    };
    virtual Showing showing() const { return {}; }
    // The player's close tap. Ignored while the advert may not be closed yet.
    virtual void closeShowing() {}
};

// The registered service. Until one is registered a built-in service answers
// every load with "no fill", so the game runs (without adverts) anyway.
AdService& adService();
// Registers a service (null restores the built-in one). Not owned.
void setAdService(AdService* service);

}  // namespace eng
