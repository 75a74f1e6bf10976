#pragma once
// Our own advert network: house adverts that load after half a second of real
// time and show as the scene's full-screen overlay. It can be told to always
// fill, never fill, or fill but fail every show, so every path of the game's
// advert code can be played and tested.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads.h"

namespace plat {

class SimulatedAds : public eng::AdService {
public:
    enum class Mode { Fill, Empty, Fail };

    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kVideoSeconds = 5.0;            // a rewarded video's length
    static constexpr double kInterstitialCloseAfter = 2.0;  // before this the close control is hidden

    // The process-wide instance, registered as the engine's advert service.
    static SimulatedAds& instance();
    // "fill", "empty" or "fail": sets the mode of the process-wide instance
    // and registers it. False (and nothing changed) for any other text.
    static bool setMode(const std::string& mode);

    void setMode(Mode m) { mode_ = m; }
    Mode mode() const { return mode_; }
    // Forgets every advert, pending event and the one on screen.
    void reset();

    std::shared_ptr<eng::Advert> createInterstitial(const std::string& unitId) override;
    std::shared_ptr<eng::Advert> createRewarded(const std::string& unitId) override;
    void update(double realSeconds) override;
    Showing showing() const override;
    void closeShowing() override;

    // Loads started since the last reset, and shows that reached the screen.
    int loadsStarted() const { return loadsStarted_; }
    int showsOpened() const { return showsOpened_; }

private:
    class SimAdvert;
    friend class SimAdvert;
    enum class Ev { Loaded, FailedToLoad, Opening, FailedToShow, Reward, Closed };
    struct Pending {
        std::shared_ptr<eng::Advert> ad;
        Ev ev;
    };
    struct Load {
        std::weak_ptr<eng::Advert> ad;
        double due;
    };
    std::shared_ptr<eng::Advert> make(eng::Advert::Kind k, const std::string& unit);
    void startLoad(SimAdvert* a);
    void show(SimAdvert* a);
    void raise(eng::Advert& ad, Ev ev);
    std::shared_ptr<eng::Advert> lockOf(const SimAdvert* a) const;

    Mode mode_ = Mode::Fill;
    double clock_ = 0;
    std::vector<std::weak_ptr<eng::Advert>> live_;
    std::vector<Load> loads_;
    std::vector<Pending> events_;
    // The advert on screen is kept alive here even after its holder has
    // replaced it, so its closed event still arrives.
    std::shared_ptr<eng::Advert> onScreen_;
    double shownAt_ = 0;
    bool rewardRaised_ = false;
    int loadsStarted_ = 0;
    int showsOpened_ = 0;
};

}  // namespace plat
