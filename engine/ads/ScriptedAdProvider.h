#pragma once
// ScriptedAdProvider: the ads provider for tests. It records every call the game makes and raises events only
// when the test says so, so a test can play out any order of loads, failures, shows and rewards.
#include <string>
#include <vector>

#include "engine/ads/AdProvider.h"

namespace engine {

enum class AdCallType { CreateBanner, CreateInterstitial, CreateRewarded, Load, Show, Hide, Destroy };

struct AdCall {
    AdCallType type;
    AdId ad;
    std::string unitId;                     // Create*
    AdSize size = AdSize::Banner;           // CreateBanner
    AdPosition position = AdPosition::Top;  // CreateBanner
    // "CreateBanner(unit, MediumRectangle, BottomLeft) -> 3", "Load(3)", ...
    std::string ToString() const;
};

class ScriptedAdProvider : public AdProvider {
public:
    struct Ad {
        AdKind kind;
        std::string unitId;
        AdSize size;
        AdPosition position;
        bool loaded = false;
        bool hidden = false;  // banners: Hide called since the last Show
        int loadCalls = 0;
        int showCalls = 0;
    };

    AdId CreateBanner(std::string_view unitId, AdSize size, AdPosition position) override;
    AdId CreateInterstitial(std::string_view unitId) override;
    AdId CreateRewarded(std::string_view unitId) override;
    void Load(AdId ad) override;
    bool IsLoaded(AdId ad) const override;
    void Show(AdId ad) override;
    void Hide(AdId ad) override;

    // Events on command. Each returns false, raising nothing, for an unknown or destroyed ad.
    // Loaded marks the ad loaded; FailedToLoad and Closed mark it not loaded.
    bool RaiseLoaded(AdId ad);
    bool RaiseFailedToLoad(AdId ad, std::string_view message);
    bool RaiseOpening(AdId ad);
    bool RaiseClosed(AdId ad);
    bool RaiseFailedToShow(AdId ad, std::string_view message);
    bool RaiseEarnedReward(AdId ad, std::string_view type, double amount);

    const std::vector<AdCall>& calls() const { return calls_; }
    std::vector<std::string> CallLog() const;
    int CountCalls(AdCallType type) const;
    void ClearCalls() { calls_.clear(); }

    // The ad, or nullptr once destroyed (or never created here).
    const Ad* Find(AdId ad) const;
    bool Exists(AdId ad) const { return Find(ad) != nullptr; }
    // A banner on screen: loaded and not hidden.
    bool IsVisible(AdId ad) const;
    // The newest ad of kind created here (kNoAd if none), whether or not it still exists.
    AdId LastCreated(AdKind kind) const;

protected:
    void DestroyAd(AdId ad) override;

private:
    struct Slot {
        AdId id;
        Ad ad;
    };
    AdId Create(AdCallType call, AdKind kind, std::string_view unitId, AdSize size, AdPosition position);
    Ad* FindMutable(AdId ad);
    bool RaiseFor(AdId ad, AdEventType type, std::string_view message = {}, AdReward reward = {});

    std::vector<Slot> ads_;
    std::vector<AdCall> calls_;
    AdId lastCreated_[3] = {kNoAd, kNoAd, kNoAd};
};

}  // namespace engine
