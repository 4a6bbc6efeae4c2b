#pragma once
// OtherScript: the coin hook of watched videos — while isWatchVideoForCoins is set, every video watched to its
// reward point also pays AdsIAPBridge::kVideoCoins. Its buttons ask for ads through the bridge.
#include "engine/core/Component.h"

class OtherScript : public engine::Behaviour {
    BR_COMPONENT(OtherScript)
public:
    bool isWatchVideoForCoins = false;

    static inline engine::Ref<OtherScript> instance;

    OtherScript();
    void Awake() override;
    void OnDestroy() override;

    void ButtonShowBanner();
    void ButtonHideBanner();
    void ButtonShowInterestitial();
    void ButtonShowRewardVideo();
};
