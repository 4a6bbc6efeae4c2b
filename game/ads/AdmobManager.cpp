/*
 * Keeps an interstitial, a rewarded video and two banners, each in its own AdId slot, and drives
 * them through the ad provider. A request destroys the slot's old ad, creates a new one and loads
 * it; events come back through Listen to the Handle methods. The interstitial and the rewarded
 * video are requested at Start and again after a close or a failed load, with a loading flag that
 * keeps requests from overlapping. Banners are requested only when asked for. Rewarded results go
 * on to AdsIAPBridge.
 */
#include "game/ads/AdmobManager.h"

#include <cmath>
#include <cstdio>

#include "engine/ads/Ads.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/ads/AdController.h"
#include "game/ads/AdsIAPBridge.h"

using engine::AdEvent;
using engine::AdEventType;
using engine::AdId;
using engine::Log;

namespace {

engine::AdProvider& Provider() {
    return engine::Ads::Provider();
}

// Throws the ad in slot away, if any.
void DestroyAd(AdId& slot) {
    // kNoAd marks an empty slot; setting it afterwards makes a second call harmless and sends the
    // next show to a new request.
    if (slot != engine::kNoAd) Provider().Destroy(slot);
    slot = engine::kNoAd;
}

std::string AmountText(double amount) {
    char text[32];
    // Whole amounts avoid %g, which would print 1000000 as 1e+06; 2.5 still prints as 2.5.
    if (std::floor(amount) == amount)
        std::snprintf(text, sizeof text, "%.0f", amount);
    else
        std::snprintf(text, sizeof text, "%g", amount);
    return text;
}

}  // namespace

AdmobManager::AdmobManager() {
    // The delayed requests below call Invoke with these strings, so a renamed method needs its
    // name changed in both places.
    RegisterInvokable("RequestInterstitial", &AdmobManager::RequestInterstitial);
    RegisterInvokable("ShowInterstitial", &AdmobManager::ShowInterstitial);
    RegisterInvokable("RequestRewardedVideo", &AdmobManager::RequestRewardedVideo);
    RegisterInvokable("ShowRewardedVideo", &AdmobManager::ShowRewardedVideo);
    RegisterInvokable("RequestBanner", &AdmobManager::RequestBanner);
    RegisterInvokable("ShowBanner", &AdmobManager::ShowBanner);
    RegisterInvokable("HideBanner", &AdmobManager::HideBanner);
    RegisterInvokable("RequestMediumBannerAds", &AdmobManager::RequestMediumBannerAds);
    RegisterInvokable("showMediumBanner", &AdmobManager::showMediumBanner);
    RegisterInvokable("HideMediumBanner", &AdmobManager::HideMediumBanner);
    RegisterInvokable("DestroyMediumBanner", &AdmobManager::DestroyMediumBanner);
}

void AdmobManager::Awake() {
    instance = this;
}

void AdmobManager::Start() {
    // Both are loaded ahead, so that a later show can find an ad ready.
    RequestInterstitial();
    RequestRewardedVideo();
}

void AdmobManager::OnDestroy() {
    DestroyAd(bannerView);
    DestroyAd(adMediumBanner);
    DestroyAd(interstitial);
    DestroyAd(rewardedAd);
    // A newer manager may have replaced this one in its Awake; its entry must stay.
    if (instance.get() == this) instance.reset();
}

const AdController* AdmobManager::Settings() const {
    // The live AdController comes first, then one on this same object. The result can be null, and
    // callers then use an empty ad id and no spacing.
    if (const AdController* live = AdController::instance.get()) return live;
    return gameObject().GetComponent<AdController>();
}

void AdmobManager::Listen(AdId ad, AdEventType type, void (AdmobManager::*handler)(const AdEvent&)) {
    // The ad and its listeners go together (OnDestroy), so the manager outlives every call made here.
    engine::Ref<AdmobManager> self = this;
    // self and handler are captured by value, because this call has returned by the time later
    // events arrive.
    Provider().AddListener(ad, type, [self, handler](const AdEvent& event) {
        if (AdmobManager* manager = self.get()) (manager->*handler)(event);
    });
}

// ---- interstitial ----------------------------------------------------------------------------------------------

void AdmobManager::RequestInterstitial() {
    if (isInterstitialLoading) return;
    // Set before Load, so that an event raised during Load can clear it; set afterwards, it would
    // stay true and block later requests.
    isInterstitialLoading = true;
    DestroyAd(interstitial);
    const AdController* settings = Settings();
    interstitial = Provider().CreateInterstitial(settings ? settings->adMobInterstitialId : std::string());
    // Listeners go on before Load, so no early event is missed.
    Listen(interstitial, AdEventType::Loaded, &AdmobManager::HandleOnAdLoaded);
    Listen(interstitial, AdEventType::FailedToLoad, &AdmobManager::HandleOnAdFailedToLoad);
    Listen(interstitial, AdEventType::Opening, &AdmobManager::HandleOnAdOpened);
    Listen(interstitial, AdEventType::Closed, &AdmobManager::HandleOnAdClosed);
    Provider().Load(interstitial);
}

void AdmobManager::ShowInterstitial() {
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    const AdController* settings = Settings();
    const float spacing = settings ? static_cast<float>(settings->adTime) : 0.0f;
    // With adTime 30 and the last show at 100 s, a call at 130 s is refused and one at 130.5 s
    // goes through.
    if (now <= previousShowTime + spacing) return;
    previousShowTime = now;
    // A request that finds the ad still loading uses the window up all the same.
    if (!isInterstitialLoading && interstitial != engine::kNoAd)
        Provider().Show(interstitial);
    else
        RequestInterstitial();
}

void AdmobManager::HandleOnAdLoaded(const AdEvent&) {
    isInterstitialLoading = false;
    Log::Info("HandleAdLoaded event received");
}

void AdmobManager::HandleOnAdFailedToLoad(const AdEvent& event) {
    // Must be false before the delayed request runs, or RequestInterstitial would return at its
    // first check.
    isInterstitialLoading = false;
    Invoke("RequestInterstitial", kRetryDelay);
    Log::Info("HandleFailedToReceiveAd event received with message: " + event.message);
}

void AdmobManager::HandleOnAdOpened(const AdEvent&) {
    Log::Info("HandleAdOpened event received");
}

void AdmobManager::HandleOnAdClosed(const AdEvent&) {
    isInterstitialLoading = false;
    // The next request destroys this ad, so the delay also keeps that out of the ad's own event.
    Invoke("RequestInterstitial", kRetryDelay);
    Log::Info("HandleAdClosed event received");
}

// ---- rewarded video ----------------------------------------------------------------------------------------------

void AdmobManager::RequestRewardedVideo() {
    // A call while an ad is loading changes nothing, so repeated taps do not restart the load.
    if (isRewardLoading) return;
    isRewardLoading = true;
    DestroyAd(rewardedAd);
    const AdController* settings = Settings();
    rewardedAd = Provider().CreateRewarded(settings ? settings->adMobRewardId : std::string());
    Listen(rewardedAd, AdEventType::Loaded, &AdmobManager::HandleRewardedAdLoaded);
    Listen(rewardedAd, AdEventType::FailedToLoad, &AdmobManager::HandleRewardedAdFailedToLoad);
    Listen(rewardedAd, AdEventType::Opening, &AdmobManager::HandleRewardedAdOpening);
    Listen(rewardedAd, AdEventType::FailedToShow, &AdmobManager::HandleRewardedAdFailedToShow);
    Listen(rewardedAd, AdEventType::EarnedReward, &AdmobManager::HandleUserEarnedReward);
    Listen(rewardedAd, AdEventType::Closed, &AdmobManager::HandleRewardedAdClosed);
    Provider().Load(rewardedAd);
}

bool AdmobManager::IsRewardedVideoReady() const {
    // The empty slot is ruled out before the provider is asked, so IsLoaded is not called with
    // kNoAd.
    return !isRewardLoading && rewardedAd != engine::kNoAd && Provider().IsLoaded(rewardedAd);
}

void AdmobManager::ShowRewardedVideo() {
    // If no ad is ready this only starts a load, or does nothing while one is running; the video
    // does not start by itself later, so the caller has to ask again.
    if (IsRewardedVideoReady())
        Provider().Show(rewardedAd);
    else
        RequestRewardedVideo();
}

void AdmobManager::HandleRewardedAdLoaded(const AdEvent&) {
    isRewardLoading = false;
    Log::Info("HandleRewardedAdLoaded event received");
}

void AdmobManager::HandleRewardedAdFailedToLoad(const AdEvent& event) {
    isRewardLoading = false;
    Invoke("RequestRewardedVideo", kRetryDelay);
    Log::Info("HandleOnAdFailedToLoad event received with message: " + event.message);
}

void AdmobManager::HandleRewardedAdOpening(const AdEvent&) {
    Log::Info("HandleRewardedAdOpening event received");
}

void AdmobManager::HandleRewardedAdFailedToShow(const AdEvent& event) {
    // The loading flag stays as it is: the next request shows this ad again once it is loaded.
    Log::Info("HandleRewardedAdFailedToShow event received with message: " + event.message);
    // A video that could not be shown is still reported as ended, so the game hears back in this
    // case too.
    AdsIAPBridge::CallBackVideoEnded();
}

void AdmobManager::HandleUserEarnedReward(const AdEvent& event) {
    Log::Info("HandleRewardedAdRewarded event received for " + AmountText(event.reward.amount) + " " +
              event.reward.type);
    // Only this event reports the video as watched. The end is reported separately on Closed, so a
    // rewarded video that is then closed makes both calls.
    AdsIAPBridge::CallBackVideoWatched();
}

void AdmobManager::HandleRewardedAdClosed(const AdEvent&) {
    isRewardLoading = false;
    Invoke("RequestRewardedVideo", kRetryDelay);
    Log::Info("HandleRewardedAdClosed event received");
    // Sent on each close, with or without a reward, so it must not be taken as proof of watching.
    AdsIAPBridge::CallBackVideoEnded();
}

// ---- banners ------------------------------------------------------------------------------------------------

void AdmobManager::RequestBanner() {
    // There is no loading flag for banners: a second request replaces the first even while it
    // loads.
    DestroyAd(bannerView);
    const AdController* settings = Settings();
    bannerView = Provider().CreateBanner(settings ? settings->adMobBannerId : std::string(), engine::AdSize::Banner,
                                         engine::AdPosition::Top);
    // A failed banner load is left alone: the next show asks again only when there is no banner.
    Listen(bannerView, AdEventType::Loaded, &AdmobManager::HandleBannerLoaded);
    Listen(bannerView, AdEventType::Opening, &AdmobManager::HandleBannerOpened);
    Listen(bannerView, AdEventType::Closed, &AdmobManager::HandleBannerClosed);
    Provider().Load(bannerView);
}

void AdmobManager::ShowBanner() {
    // With an empty slot this makes a request and no Show call of its own.
    if (bannerView != engine::kNoAd)
        Provider().Show(bannerView);
    else
        RequestBanner();
}

void AdmobManager::HideBanner() {
    // The ad stays in its slot, so the next ShowBanner reuses it without a new load.
    if (bannerView != engine::kNoAd) Provider().Hide(bannerView);
}

void AdmobManager::RequestMediumBannerAds() {
    DestroyAd(adMediumBanner);
    const AdController* settings = Settings();
    // Shares adMobBannerId with the top banner; only size and position differ. No listeners are
    // attached, so its events are neither logged nor acted on.
    adMediumBanner = Provider().CreateBanner(settings ? settings->adMobBannerId : std::string(),
                                             engine::AdSize::MediumRectangle, engine::AdPosition::BottomLeft);
    Provider().Load(adMediumBanner);
}

void AdmobManager::showMediumBanner() {
    if (adMediumBanner != engine::kNoAd)
        Provider().Show(adMediumBanner);
    else
        RequestMediumBannerAds();
}

void AdmobManager::HideMediumBanner() {
    if (adMediumBanner != engine::kNoAd) Provider().Hide(adMediumBanner);
}

void AdmobManager::DestroyMediumBanner() {
    // Unlike hiding, this empties the slot, and the next showMediumBanner loads a new ad.
    DestroyAd(adMediumBanner);
}

// The banner handlers only log; no flag or slot depends on them.
void AdmobManager::HandleBannerLoaded(const AdEvent&) {
    Log::Info("HandleAdLoaded event received");
}

void AdmobManager::HandleBannerOpened(const AdEvent&) {
    Log::Info("HandleAdOpened event received");
}

void AdmobManager::HandleBannerClosed(const AdEvent&) {
    Log::Info("HandleAdClosed event received");
}
