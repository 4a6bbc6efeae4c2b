/*
 * Keeps the ad settings object alive across scenes, starts the delayed menu load, and passes the
 * ad buttons on to AdsIAPBridge. The constructor registers methods under their names, which is how
 * the Invoke in Start finds LoadMenuWithDelay.
 */
#include "game/ads/AdController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/ads/AdsIAPBridge.h"

AdController::AdController() {
    RegisterInvokable("LoadMenuWithDelay", &AdController::LoadMenuWithDelay);
    RegisterInvokable("ButtonShowBanner", &AdController::ButtonShowBanner);
    RegisterInvokable("ButtonHideBanner", &AdController::ButtonHideBanner);
    RegisterInvokable("ButtonShowInterestitial", &AdController::ButtonShowInterestitial);
    RegisterInvokable("ButtonShowRewardVideo", &AdController::ButtonShowRewardVideo);
}

void AdController::Start() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    if (bootsMenu) Invoke("LoadMenuWithDelay", kMenuDelay);
}

void AdController::OnDestroy() {
    // Another AdController may have taken over instance in its Start, so only the present holder
    // clears it.
    if (instance.get() == this) instance.reset();
}

void AdController::LoadMenuWithDelay() {
    engine::Engine::Current().scenes().LoadScene(kMenuScene);
}

void AdController::ButtonShowBanner() {
    AdsIAPBridge::ShowBanner();
}

void AdController::ButtonHideBanner() {
    AdsIAPBridge::HideBanner();
}

void AdController::ButtonShowInterestitial() {
    AdsIAPBridge::ShowInterestitial();
}

void AdController::ButtonShowRewardVideo() {
    AdsIAPBridge::ShowRewardVideo();
}
