/*
 * Passes ad requests on to the live AdmobManager and turns the end of a rewarded video into coins
 * or calls on the race screen. The two static flags say what a video was meant to pay:
 * CallBackVideoWatched grants it and clears the flag, then CallBackVideoEnded settles what is
 * still waiting. A watched video must therefore be reported before its end, or a waiting nitro is
 * lost.
 */
#include "game/ads/AdsIAPBridge.h"

#include <string>

#include "engine/core/Log.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/OtherScript.h"
#include "game/presentation/RaceUI.h"
#include "game/state/PlayerData.h"

namespace {

AdmobManager* Manager() {
    return AdmobManager::instance.get();
}

}  // namespace

void AdsIAPBridge::ShowInterestitial() {
    if (AdmobManager* m = Manager()) m->ShowInterstitial();
}

void AdsIAPBridge::ShowRewardVideo() {
    if (AdmobManager* m = Manager()) m->ShowRewardedVideo();
}

void AdsIAPBridge::ShowBanner() {
    if (AdmobManager* m = Manager()) m->ShowBanner();
}

void AdsIAPBridge::HideBanner() {
    if (AdmobManager* m = Manager()) m->HideBanner();
}

void AdsIAPBridge::ShowMediumBanner() {
    if (AdmobManager* m = Manager()) m->showMediumBanner();
}

void AdsIAPBridge::HideMediumBanner() {
    if (AdmobManager* m = Manager()) m->HideMediumBanner();
}

bool AdsIAPBridge::IsRewardVideoReady() {
    const AdmobManager* m = Manager();
    return m && m->IsRewardedVideoReady();
}

void AdsIAPBridge::CallBackVideoWatched() {
    if (!Manager()) return;
    if (const OtherScript* hook = OtherScript::instance.get()) {
        // This flag belongs to the hook and is not cleared here, so the 500 coins can come on top
        // of the double reward below.
        if (hook->isWatchVideoForCoins) {
            PlayerData::AddCurrency(kVideoCoins);
            engine::Log::Info("coins " + std::to_string(PlayerData::currency));
        }
        engine::Log::Info("Video Watched Successfully");
    }
    // Without a live race screen the flag stays set and the grant waits for a later video; the
    // nitro flag below is dropped either way.
    if (isWatchVideoForCoins) {
        if (Trelvik::RaceUI* display = Trelvik::RaceUI::instance.get()) {
            isWatchVideoForCoins = false;
            display->OnWatchVideoSuccess();
        }
    }
    if (isWatchVideoForNitro) {
        isWatchVideoForNitro = false;
        if (Trelvik::RaceUI* display = Trelvik::RaceUI::instance.get()) display->OnWatchVideoForNitroSuccess();
    }
}

void AdsIAPBridge::CallBackVideoEnded() {
    if (!Manager()) return;
    Trelvik::RaceUI* display = Trelvik::RaceUI::instance.get();
    // A double reward goes on waiting for the next video watched to its end.
    if (isWatchVideoForCoins && display) display->OnDoubleRewardVideoMissed();
    if (!isWatchVideoForNitro) return;
    isWatchVideoForNitro = false;
    if (display) display->OnNitroVideoMissed();
}
