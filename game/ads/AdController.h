#pragma once
// AdController: the ad settings, and the game's boot. It lives on an object of the start-up scene that survives
// every later scene; on its first frame it schedules the menu scene, which loads 3 s later.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class AdController : public engine::Behaviour {
    BR_COMPONENT(AdController)
public:
    static constexpr const char* kMenuScene = "BrontalRace_Menu";
    static constexpr float kMenuDelay = 3.0f;

    std::string adMobInterstitialId;
    std::string adMobBannerId;
    std::string adMobRewardId;
    // Least seconds between two interstitials.
    std::int32_t adTime = 0;

    // Whether its first frame schedules the menu (false for a race started straight from the command line).
    bool bootsMenu = true;

    static inline engine::Ref<AdController> instance;

    AdController();
    void Start() override;
    void OnDestroy() override;

    void LoadMenuWithDelay();

    void ButtonShowBanner();
    void ButtonHideBanner();
    void ButtonShowInterestitial();
    void ButtonShowRewardVideo();
};
