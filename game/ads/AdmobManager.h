#pragma once
// AdmobManager: owns the game's ads on the ads provider. It keeps one interstitial and one rewarded video loaded
// ahead of time, loads them again 2 s after each is used up or fails, and holds interstitials at least
// AdController::adTime seconds apart. The standard banner sits at the top of the screen, the medium banner at
// the bottom left. It lives with the ad settings on the start-up object and survives every scene.
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/core/Component.h"

class AdController;

class AdmobManager : public engine::Behaviour {
    BR_COMPONENT(AdmobManager)
public:
    static constexpr float kRetryDelay = 2.0f;

    engine::AdId bannerView = engine::kNoAd;
    engine::AdId adMediumBanner = engine::kNoAd;
    engine::AdId interstitial = engine::kNoAd;
    bool isInterstitialLoading = false;
    // Seconds since start-up of the last interstitial request that was let through.
    float previousShowTime = 0.0f;
    engine::AdId rewardedAd = engine::kNoAd;
    bool isRewardLoading = false;

    static inline engine::Ref<AdmobManager> instance;

    AdmobManager();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RequestInterstitial();
    void ShowInterstitial();
    void RequestRewardedVideo();
    void ShowRewardedVideo();
    // A rewarded video is loaded, no load is under way: ShowRewardedVideo would show it.
    bool IsRewardedVideoReady() const;
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void RequestMediumBannerAds();
    void showMediumBanner();
    void HideMediumBanner();
    void DestroyMediumBanner();

    // The provider's events, as the ads above hear them.
    void HandleOnAdLoaded(const engine::AdEvent& event);
    void HandleOnAdFailedToLoad(const engine::AdEvent& event);
    void HandleOnAdOpened(const engine::AdEvent& event);
    void HandleOnAdClosed(const engine::AdEvent& event);
    void HandleRewardedAdLoaded(const engine::AdEvent& event);
    void HandleRewardedAdFailedToLoad(const engine::AdEvent& event);
    void HandleRewardedAdOpening(const engine::AdEvent& event);
    void HandleRewardedAdFailedToShow(const engine::AdEvent& event);
    void HandleUserEarnedReward(const engine::AdEvent& event);
    void HandleRewardedAdClosed(const engine::AdEvent& event);
    void HandleBannerLoaded(const engine::AdEvent& event);
    void HandleBannerOpened(const engine::AdEvent& event);
    void HandleBannerClosed(const engine::AdEvent& event);

private:
    // The ad settings: those of the live AdController, else one on this object; none, empty ids and no spacing.
    const AdController* Settings() const;
    void Listen(engine::AdId ad, engine::AdEventType type, void (AdmobManager::*handler)(const engine::AdEvent&));
};
