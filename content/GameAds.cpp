/*
 * Creates the object that carries the ad settings and ad components through the whole run. The
 * provider is settled first, then the values of game.json are copied into AdController, and the
 * object is finally marked to outlive its scene.
 */
#include "content/GameAds.h"

#include "content/GameSettings.h"
#include "engine/ads/Ads.h"
#include "engine/ads/HouseAdProvider.h"
#include "engine/ads/NullAdProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/OtherScript.h"

namespace content {

void GameAds::Build(engine::Scene& scene, bool bootsMenu) {
    // The desktop game's provider is its own house ads; a test may have put its own provider in place.
    if (dynamic_cast<engine::NullAdProvider*>(&engine::Ads::Provider())) engine::Ads::Use<engine::HouseAdProvider>();
    // Read before the object is created, so a bad game.json throws without leaving a half-filled
    // object in the scene.
    const GameSettings& settings = GameSettings::Shipped();
    engine::SceneObject& object = scene.CreateObject("AdController");
    AdController& ads = object.AddComponent<AdController>();
    ads.adMobInterstitialId = settings.adMobInterstitialId;
    ads.adMobBannerId = settings.adMobBannerId;
    ads.adMobRewardId = settings.adMobRewardId;
    ads.adTime = settings.adTime;
    ads.bootsMenu = bootsMenu;
    object.AddComponent<AdmobManager>();
    object.AddComponent<OtherScript>();
    // Marks the whole object, so the three components added above stay together when the scene
    // changes.
    engine::DontDestroyOnLoad(object);
}

}  // namespace content
