#pragma once
// HouseAdProvider: ads drawn by the game itself, for desktop builds and for seeing every ad path without an
// ad network. Everything it shows is an overlay canvas above the game's own UI ("HouseAds", kept across scene
// loads):
// - an interstitial covers the screen with a promotion card; its Close button appears after closeDelay seconds;
// - a rewarded ad counts down rewardSeconds with a progress bar, raises EarnedReward when the count reaches
//   zero, and can be closed early (then it pays nothing); after the reward its button reads "Collect";
// - banners are strips at their position (top, bottom-left, ...), shown once loaded until hidden, on a canvas
//   of their own ("HouseAdBanners", just under the overlay) that scales as the game's UI does on any screen shape.
// A load takes loadSeconds and then succeeds or fails: failureRate is the share of loads that fail, drawn
// from the provider's own seeded generator, so retry paths can be watched and replayed. All timing runs on
// unscaled time: ads keep counting while the race is paused.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ads/AdProvider.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Text;
class Image;
class Button;

struct HouseAdSettings {
    double failureRate = 0.0;
    uint32_t seed = 1;
    float loadSeconds = 0.5f;
    float closeDelay = 2.0f;
    float rewardSeconds = 5.0f;
    AdReward reward{"Reward", 1.0};
    int sortingOrder = 30000;
};

class HouseAdProvider : public AdProvider {
public:
    explicit HouseAdProvider(HouseAdSettings settings = {});
    ~HouseAdProvider() override;

    AdId CreateBanner(std::string_view unitId, AdSize size, AdPosition position) override;
    AdId CreateInterstitial(std::string_view unitId) override;
    AdId CreateRewarded(std::string_view unitId) override;
    void Load(AdId ad) override;
    bool IsLoaded(AdId ad) const override;
    void Show(AdId ad) override;
    void Hide(AdId ad) override;
    bool IsShowingFullScreen() const override { return showing_ != kNoAd; }

    const HouseAdSettings& settings() const { return settings_; }
    void SetFailureRate(double rate) { settings_.failureRate = rate; }

    // Advances loads and the ad on screen; the overlay's host calls it every frame with unscaled time.
    void Update(float unscaledDeltaTime);

    // The full-screen ad on screen (kNoAd when none), and how long it has been up.
    AdId showing() const { return showing_; }
    float showingSeconds() const { return shownFor_; }
    // Whether the full-screen ad's close button is up.
    bool canClose() const;
    // Closes the full-screen ad as its button does; false when there is none or its button is not up yet.
    bool CloseShowing();
    bool IsBannerVisible(AdId ad) const;

protected:
    void DestroyAd(AdId ad) override;

private:
    struct Ad {
        AdId id = kNoAd;
        AdKind kind = AdKind::Banner;
        std::string unitId;
        AdSize size = AdSize::Banner;
        AdPosition position = AdPosition::Top;
        bool loaded = false;
        bool hidden = false;
        Ref<SceneObject> banner;
    };
    struct PendingLoad {
        AdId ad;
        float secondsLeft;
    };

    AdId Create(AdKind kind, std::string_view unitId, AdSize size, AdPosition position);
    Ad* Find(AdId ad);
    const Ad* Find(AdId ad) const;
    void RaiseFor(const Ad& ad, AdEventType type, std::string_view message = {});
    bool NextLoadFails();
    SceneObject* Host();
    SceneObject* BannerHost();
    void OpenOverlay(const Ad& ad);
    void CloseOverlay();
    void RefreshOverlay();
    void RefreshBanner(Ad& ad);
    void BuildBanner(Ad& ad);

    HouseAdSettings settings_;
    uint32_t random_;
    std::vector<Ad> ads_;
    std::vector<PendingLoad> pending_;
    std::vector<PendingLoad> due_;
    AdId showing_ = kNoAd;
    AdKind showingKind_ = AdKind::Interstitial;
    float shownFor_ = 0;
    bool rewardPaid_ = false;
    int shownCountdown_ = -1;

    Ref<SceneObject> host_;
    Ref<SceneObject> bannerHost_;
    Ref<SceneObject> overlay_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
    Ref<Button> close_;
    Ref<Text> closeLabel_;
    std::string textBuffer_;
};

}  // namespace engine
