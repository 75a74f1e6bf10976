/*
 * Keeps the pointer behind adService() and supplies a fallback service while that pointer is null.
 * On a fallback advert, LoadAd and Show only queue an entry, and the next update turns it into the
 * matching failure event. The service tracks its adverts through weak pointers, so whoever holds
 * an advert decides how long it lives.
 */
#include "engine/ads.h"

namespace eng {

namespace {

// No network: every load ends in failed-to-load, every show in failed-to-show.
class NoFillService : public AdService {
    class NoFillAdvert : public Advert {
    public:
        NoFillAdvert(Kind k, std::string unit, NoFillService* s) : Advert(k, std::move(unit)), service_(s) {}
        void LoadAd(const AdRequest&) override { service_->queue(this, false); }
        bool IsLoaded() const override { return false; }
        void Show() override { service_->queue(this, true); }

    private:
        NoFillService* service_;
    };

public:
    std::shared_ptr<Advert> createInterstitial(const std::string& unit) override {
        return track(std::make_shared<NoFillAdvert>(Advert::Kind::Interstitial, unit, this));
    }
    std::shared_ptr<Advert> createRewarded(const std::string& unit) override {
        return track(std::make_shared<NoFillAdvert>(Advert::Kind::Rewarded, unit, this));
    }
    void update(double) override {
        // The due entries are moved out first because a handler may call LoadAd or Show again. Its
        // new entry lands in pending_ and waits for the next update, while this loop's iterators
        // stay valid.
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& p : due) {
            auto ad = p.ad.lock();
            if (!ad) continue;  // its holder moved on to another advert
            if (p.show)
                ad->OnAdFailedToShow.raise({3, "no fill"});
            else
                ad->OnAdFailedToLoad.raise({3, "no fill"});
        }
    }

private:
    struct Pending {
        std::weak_ptr<Advert> ad;
        bool show;
    };
    std::shared_ptr<Advert> track(std::shared_ptr<Advert> a) {
        live_.push_back(a);
        return a;
    }
    // An advert passes itself as a raw pointer, so the weak pointer that update needs is looked up
    // in live_. Expired entries are erased during the same walk.
    void queue(Advert* a, bool show) {
        for (auto it = live_.begin(); it != live_.end();) {
            auto sp = it->lock();
            if (!sp) {
                it = live_.erase(it);
                continue;
            }
            if (sp.get() == a) pending_.push_back({sp, show});
            ++it;
        }
    }
    std::vector<std::weak_ptr<Advert>> live_;
    std::vector<Pending> pending_;
};

NoFillService& builtIn() {
    static NoFillService s;
    return s;
}

AdService* g_service = nullptr;

}  // namespace

AdService& adService() { return g_service ? *g_service : builtIn(); }

void setAdService(AdService* service) { g_service = service; }

}  // namespace eng
