// The real menu with the ad manager the start-up scene leaves running: every refresh of the level pages asks for
// an interstitial, and the spacing keeps two level arrows within its window to one; the banner strip is up on the
// front page only, and never over a race.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/ads/Ads.h"
#include "engine/ads/ScriptedAdProvider.h"
#include "game/ads/AdmobManager.h"
#include "game/race/RaceManager.h"

namespace menutest {
namespace {

using engine::AdCallType;

class MenuAds : public MenuFixture {
protected:
    MenuAds() : ads(engine::Ads::Use<engine::ScriptedAdProvider>()) {}
    ~MenuAds() override { engine::Ads::SetProvider(nullptr); }

    // From start-up into the menu; the ad manager, which goes on from the start-up scene.
    const AdmobManager* Boot() {
        EXPECT_TRUE(engine.scenes().LoadSceneNow(content::BootScene::kName));
        EXPECT_TRUE(engine.RunUntil([&] { return Scene() == content::MenuScene::kName && MenuManager::mee; }, 600));
        Settle();
        return AdmobManager::instance.get();
    }

    engine::ScriptedAdProvider& ads;
};

TEST_F(MenuAds, TwoLevelArrowTapsWithinTheSpacingShowOneInterstitial) {
    const AdmobManager* manager = Boot();
    ASSERT_NE(manager, nullptr);
    ads.RaiseLoaded(manager->interstitial);
    // Within the first minute after start-up the pages show no ad.
    Tap("Play");
    ASSERT_EQ(Menu().state, State::TrackSelect);
    EXPECT_EQ(ads.Find(manager->interstitial)->showCalls, 0);
    Settle(60.0);
    Tap("NextArrow");
    Tap("NextArrow");
    EXPECT_EQ(Menu().trackIndex, 2) << "both taps turned the page";
    EXPECT_EQ(ads.Find(manager->interstitial)->showCalls, 1);
}

TEST_F(MenuAds, TheBannerIsUpOnTheFrontPageOnly) {
    const AdmobManager* manager = Boot();
    ASSERT_NE(manager, nullptr);
    const engine::AdId banner = manager->bannerView;
    ASSERT_NE(banner, engine::kNoAd);
    EXPECT_EQ(ads.Find(banner)->position, engine::AdPosition::Top);
    ads.RaiseLoaded(banner);
    EXPECT_TRUE(ads.IsVisible(banner));
    Tap("Play");
    EXPECT_FALSE(ads.IsVisible(banner)) << "the level pages' title sits under the strip";
    Tap("Back");
    ASSERT_EQ(Menu().state, State::VehicleSelect);
    EXPECT_FALSE(ads.IsVisible(banner));
    Tap("Back");
    ASSERT_EQ(Menu().state, State::Main);
    EXPECT_TRUE(ads.IsVisible(banner));
    Tap("Play");
    Tap("Level1", 0.0);
    ASSERT_TRUE(engine.RunUntil([&] { return Trelvik::RaceManager::instance != nullptr; }, 300));
    EXPECT_FALSE(ads.IsVisible(banner)) << "no banner over the race";
    EXPECT_EQ(ads.CountCalls(AdCallType::CreateBanner), 1);
}

}  // namespace
}  // namespace menutest
