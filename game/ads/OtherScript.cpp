/*
 * Registers itself as the live coin hook that the bridge looks up, and passes its button taps on
 * to AdsIAPBridge.
 */
#include "game/ads/OtherScript.h"

#include "game/ads/AdsIAPBridge.h"

OtherScript::OtherScript() {
    RegisterInvokable("ButtonShowBanner", &OtherScript::ButtonShowBanner);
    RegisterInvokable("ButtonHideBanner", &OtherScript::ButtonHideBanner);
    RegisterInvokable("ButtonShowInterestitial", &OtherScript::ButtonShowInterestitial);
    RegisterInvokable("ButtonShowRewardVideo", &OtherScript::ButtonShowRewardVideo);
}

void OtherScript::Awake() {
    instance = this;
}

void OtherScript::OnDestroy() {
    // The test keeps a newer hook registered when an older one is destroyed after the newer one
    // took over.
    if (instance.get() == this) instance.reset();
}

void OtherScript::ButtonShowBanner() {
    AdsIAPBridge::ShowBanner();
}

void OtherScript::ButtonHideBanner() {
    AdsIAPBridge::HideBanner();
}

void OtherScript::ButtonShowInterestitial() {
    AdsIAPBridge::ShowInterestitial();
}

void OtherScript::ButtonShowRewardVideo() {
    AdsIAPBridge::ShowRewardVideo();
}
