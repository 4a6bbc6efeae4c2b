#pragma once
// AdProvider: the advertising SDK as the game sees it. An ad is created for an ad unit, loaded ahead of time,
// shown, and destroyed; what happens to it arrives as events through listeners.
//
// Contract every provider keeps:
// - After Load, exactly one of Loaded or FailedToLoad follows — later, never from inside Load.
// - A banner shows itself once loaded, until Hide; Show brings a hidden banner back.
// - A full-screen ad (interstitial, rewarded) raises Opening when shown and Closed when it goes; after Closed it
//   is used up and must be loaded again. A rewarded ad raises EarnedReward only when watched to its reward
//   point, before its Closed; a rewarded ad that cannot be shown raises FailedToShow.
// - Events arrive on the main thread, from the provider's own update or a test's command.
// - Calls naming an unknown or destroyed ad do nothing.
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ads/AdEvent.h"

namespace engine {

// Listener ids are never reused within a run; 0 names no listener.
using AdListenerId = uint32_t;

class AdProvider {
public:
    using Listener = std::function<void(const AdEvent&)>;

    AdProvider() = default;
    AdProvider(const AdProvider&) = delete;
    AdProvider& operator=(const AdProvider&) = delete;
    virtual ~AdProvider() = default;

    virtual AdId CreateBanner(std::string_view unitId, AdSize size, AdPosition position) = 0;
    virtual AdId CreateInterstitial(std::string_view unitId) = 0;
    virtual AdId CreateRewarded(std::string_view unitId) = 0;

    // Loads the ad with an empty request.
    virtual void Load(AdId ad) = 0;
    virtual bool IsLoaded(AdId ad) const = 0;
    virtual void Show(AdId ad) = 0;
    // Banners only.
    virtual void Hide(AdId ad) = 0;
    // Whether a full-screen ad (interstitial or rewarded) is on screen now; providers that cannot tell say no.
    virtual bool IsShowingFullScreen() const { return false; }
    // Removes the ad (off the screen if shown) together with every listener attached to it.
    void Destroy(AdId ad);

    // Calls listener for every event of ad; kNoAd listens to all ads.
    AdListenerId AddListener(AdId ad, Listener listener);
    // Calls listener for one type of event of ad (kNoAd: of all ads).
    AdListenerId AddListener(AdId ad, AdEventType type, Listener listener);
    // Safe from inside a listener, including for the listener itself; unknown ids are ignored.
    void RemoveListener(AdListenerId id);
    size_t ListenerCount() const;

protected:
    // The provider's part of Destroy; listeners are dropped by the base afterwards.
    virtual void DestroyAd(AdId ad) = 0;
    // Delivers event to the listeners of event.ad and to those of all ads, in the order they were added.
    // Listeners added meanwhile hear the next event, not this one.
    void Raise(const AdEvent& event);
    // A fresh id for a new ad, unique across all providers of the run.
    static AdId NewAdId();

private:
    struct Entry {
        AdListenerId id;
        AdId ad;
        bool allTypes;
        AdEventType type;
        std::shared_ptr<const Listener> listener;
        bool removed;
    };
    AdListenerId Add(AdId ad, bool allTypes, AdEventType type, Listener listener);
    void Compact();

    std::vector<Entry> entries_;
    int raising_ = 0;
};

}  // namespace engine
