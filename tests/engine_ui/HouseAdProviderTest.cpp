// The house ads as a player meets them: a rewarded countdown that pays only at its end, an interstitial whose
// close button waits, the keys kept from the game while an ad is up, banners in their corner, and loads that fail
// at a set, repeatable rate.
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ads/HouseAdProvider.h"
#include "engine/core/Time.h"
#include "engine/input/Key.h"
#include "engine/ui/UiNavigator.h"

using namespace engine;
using uitest::UiScene;

namespace {
// Hierarchy path of the overlay's close button. The tests use it both to tap the button and to
// check that it does not exist yet.
constexpr const char* kClose = "HouseAds/HouseAdOverlay/Card/Close";

// A UI scene with a house ad provider and a log of its events as strings, so a test can compare
// the whole sequence at once. An extra or repeated event fails such a comparison just as a missing
// one does.
struct AdScene : UiScene {
    explicit AdScene(HouseAdSettings settings = {}) : ads(settings) {
        // Added under kNoAd, before any ad exists, the listener still hears the ads created later.
        ads.AddListener(kNoAd, [this](const AdEvent& e) {
            std::string s = ToString(e.type);
            if (e.type == AdEventType::EarnedReward) s += " " + e.reward.type;
            events.push_back(s);
        });
    }
    // Loads ad and steps until it answers.
    void LoadNow(AdId ad) {
        // The count taken before the load is what tells a new answer from older events. RunUntil's
        // limit stops a load that never answers from hanging the test; the log is then unchanged,
        // and the caller's own check on it has to fail.
        const size_t before = events.size();
        ads.Load(ad);
        EXPECT_EQ(events.size(), before);  // the answer never comes from inside Load
        engine.RunUntil([&] { return events.size() > before; }, 120);
    }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so 4.9 gives 294
    // even if the product falls just short of it.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    HouseAdProvider ads;
    std::vector<std::string> events;
};
}  // namespace

TEST(HouseAds, RewardedPaysOnlyWhenItsCountdownEnds) {
    HouseAdSettings settings;
    settings.reward = {"coins", 500};
    AdScene s(settings);
    const AdId video = s.ads.CreateRewarded("house-rewarded");
    s.LoadNow(video);
    ASSERT_EQ(s.events, std::vector<std::string>{"Loaded"});

    Time::SetTimeScale(0);  // a paused race: the countdown runs on
    s.ads.Show(video);
    EXPECT_EQ(s.events.back(), "Opening");
    // Showing uses the load up at once, not when the ad closes.
    EXPECT_FALSE(s.ads.IsLoaded(video));
    // 294 frames leave about 0.1 s of the countdown, which the label rounds up to 1.
    s.Seconds(4.9);
    EXPECT_EQ(s.events, (std::vector<std::string>{"Loaded", "Opening"}));
    EXPECT_EQ(UiDriver::FindElement("HouseAds/HouseAdOverlay/Card/Countdown")->GetComponent<Text>()->text(),
              "Reward in 1 s");
    // 12 more frames make 5.1 s, just past the end. The reward comes then, while the ad is still
    // open.
    s.Seconds(0.2);
    EXPECT_EQ(s.events, (std::vector<std::string>{"Loaded", "Opening", "EarnedReward coins"}));
    EXPECT_EQ(UiDriver::FindElement("HouseAds/HouseAdOverlay/Card/Close/Label")->GetComponent<Text>()->text(),
              "Collect");
    // A finished ad stays up until the player closes it, and waiting adds no second reward.
    s.Seconds(3);
    ASSERT_TRUE(s.driver.Tap(kClose));
    EXPECT_EQ(s.events, (std::vector<std::string>{"Loaded", "Opening", "EarnedReward coins", "Closed"}));
    EXPECT_EQ(s.ads.showing(), kNoAd);
    // The time scale is global, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST(HouseAds, RewardedClosedEarlyPaysNothingAndIsUsedUp) {
    AdScene s;
    const AdId video = s.ads.CreateRewarded("house-rewarded");
    s.LoadNow(video);
    s.ads.Show(video);
    s.Seconds(3);
    ASSERT_TRUE(s.driver.Tap(kClose));  // the close button is there from the start
    // Runs to 8 s, well past the point where the countdown would have paid, to show that closing
    // cancelled it.
    s.Seconds(5);
    EXPECT_EQ(s.events, (std::vector<std::string>{"Loaded", "Opening", "Closed"}));
    s.ads.Show(video);
    EXPECT_EQ(s.events.back(), "FailedToShow");
}

TEST(HouseAds, InterstitialCoversTheGameAndClosesAfterTwoSeconds) {
    AdScene s;
    int gameClicks = 0;
    s.CountingButton("Play", {0, -150}, {300, 300}, gameClicks);  // under the ad's card
    const AdId ad = s.ads.CreateInterstitial("house-interstitial");
    s.LoadNow(ad);
    s.ads.Show(ad);
    s.Frames();
    // The same tap scores a click at the end of the test, so the 0 here is the ad's doing and not
    // a miss.
    s.FingerTap(0, {640, 300});
    EXPECT_EQ(gameClicks, 0);
    // Together with the frames already run, this must stay under two seconds. Until then
    // CloseShowing refuses and the button has not been created.
    s.Seconds(1.8);
    EXPECT_FALSE(s.ads.canClose());
    EXPECT_FALSE(s.ads.CloseShowing());
    EXPECT_EQ(UiDriver::FindElement(kClose), nullptr);
    s.Seconds(0.3);
    EXPECT_TRUE(s.driver.Tap(kClose));
    EXPECT_EQ(s.events, (std::vector<std::string>{"Loaded", "Opening", "Closed"}));
    s.Frames();
    s.FingerTap(0, {640, 300});
    EXPECT_EQ(gameClicks, 1);
}

TEST(HouseAds, TheKeysAreTheAdsWhileItIsUp) {
    AdScene s;
    int gameClicks = 0;
    s.CountingButton("Play", {0, -150}, {300, 100}, gameClicks);
    UiNavigator& game = s.canvas.gameObject().AddComponent<UiNavigator>();
    // The key is scripted first and takes effect in the frames run after it.
    const auto key = [&](Key k) {
        s.script.TapKey(k);
        s.Frames();
    };
    const AdId video = s.ads.CreateRewarded("house-rewarded");
    s.LoadNow(video);
    s.ads.Show(video);
    s.Frames();
    EXPECT_NE(UiNavigator::current(), &game);
    key(Key::Return);  // the focus on the ad's close button
    EXPECT_EQ(gameClicks, 0);
    key(Key::Return);  // and pressed: closed early
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(s.events.back(), "Closed");
    EXPECT_EQ(UiNavigator::current(), &game);
    // As on the ad, the first Return only sets the focus and the second presses, so two give one
    // click.
    key(Key::Return);
    key(Key::Return);
    EXPECT_EQ(gameClicks, 1) << "the game has its keys back";

    // Escape closes an interstitial once its button would.
    const AdId card = s.ads.CreateInterstitial("house-interstitial");
    s.LoadNow(card);
    s.ads.Show(card);
    key(Key::Return);
    EXPECT_EQ(gameClicks, 1) << "the game's focused button is not pressed under the ad";
    // Too early: the ad ignores Escape and stays up.
    key(Key::Escape);
    EXPECT_EQ(s.ads.showing(), card);
    s.Seconds(2.1);
    key(Key::Escape);
    EXPECT_EQ(s.ads.showing(), kNoAd);
}

TEST(HouseAds, BannersSitInTheirCornerUntilHidden) {
    AdScene s;
    const AdId banner = s.ads.CreateBanner("house-banner", AdSize::Banner, AdPosition::BottomLeft);
    s.ads.Load(banner);
    EXPECT_FALSE(s.ads.IsBannerVisible(banner));
    // A loaded banner appears by itself, without a call to Show.
    s.Seconds(1);
    ASSERT_TRUE(s.ads.IsBannerVisible(banner));
    const std::string path = "HouseAdBanners/Banner " + std::to_string(banner);
    const auto corners = UiDriver::FindElement(path)->GetComponent<RectTransform>()->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right. At 1280 x 720 a canvas unit is one
    // pixel, so the strip measures exactly 320 x 50.
    EXPECT_EQ(Vector2(corners[0]), Vector2(0, 0));
    EXPECT_EQ(Vector2(corners[2]), Vector2(320, 50));

    s.ads.Hide(banner);
    EXPECT_FALSE(s.ads.IsBannerVisible(banner));
    // Hiding keeps the load, so Show brings the banner back at once.
    s.ads.Show(banner);
    EXPECT_TRUE(s.ads.IsBannerVisible(banner));
    s.ads.Destroy(banner);
    s.Frames();
    EXPECT_EQ(UiDriver::FindElement(path), nullptr);
}

TEST(HouseAds, BannersScaleAsTheGamesCanvasesDoOnAnUprightScreen) {
    UiScene s({720, 1280});
    HouseAdProvider ads;
    const AdId banner = ads.CreateBanner("house-banner", AdSize::Banner, AdPosition::Top);
    ads.Load(banner);
    s.Frames(60);
    ASSERT_TRUE(ads.IsBannerVisible(banner));
    // By the shorter side, as the game's UI: the whole strip at the top edge's middle.
    const auto corners = UiDriver::FindElement("HouseAdBanners/Banner " + std::to_string(banner))
                             ->GetComponent<RectTransform>()
                             ->GetWorldCorners();
    // The shorter side, 720, gives scale 1. Fitting a 1280-wide reference instead would give
    // 0.5625 and a strip only 180 wide.
    EXPECT_NEAR(corners[2].x - corners[0].x, 320.0f, 0.01f);
    EXPECT_NEAR(corners[2].y - corners[0].y, 50.0f, 0.01f);
    EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 360.0f, 0.01f);
}

TEST(HouseAds, TheCardKeepsClearOfTheEdgesOfAnUprightScreen) {
    AdScene s;
    s.renderer.SetSize({720, 1280});
    const AdId ad = s.ads.CreateInterstitial("house-interstitial");
    s.LoadNow(ad);
    s.ads.Show(ad);
    s.Frames(2);
    // The tag is measured separately because a child's rectangle may reach outside its parent's.
    for (const char* part : {"HouseAds/HouseAdOverlay/Card", "HouseAds/HouseAdOverlay/Card/Tag"}) {
        const auto c = UiDriver::FindElement(part)->GetComponent<RectTransform>()->GetWorldCorners();
        EXPECT_GE(c[0].x, 16.0f) << part;
        EXPECT_LE(c[2].x, 720.0f - 16.0f) << part;
    }
}

TEST(HouseAds, LoadsFailAtTheSetRateInARepeatableOrder) {
    const auto outcomes = [](double rate, uint32_t seed) {
        HouseAdSettings settings;
        settings.failureRate = rate;
        settings.seed = seed;
        settings.loadSeconds = 0;
        // A new provider for each call restarts the sequence from the seed; the 40 loads then draw
        // on it in turn.
        AdScene s(settings);
        const AdId ad = s.ads.CreateInterstitial("house-interstitial");
        std::string out;
        for (int i = 0; i < 40; ++i) {
            s.LoadNow(ad);
            out += s.events.back() == "Loaded" ? 'L' : 'F';
        }
        return out;
    };
    EXPECT_EQ(outcomes(0.0, 3), std::string(40, 'L'));
    EXPECT_EQ(outcomes(1.0, 3), std::string(40, 'F'));
    const std::string half = outcomes(0.5, 7);
    EXPECT_EQ(half, outcomes(0.5, 7));
    // Another seed must give another order, which shows that the seed is used.
    EXPECT_NE(half, outcomes(0.5, 8));
    const auto failures = std::count(half.begin(), half.end(), 'F');
    // About 20 of 40 are expected; 9 to 31 pass. With a fixed seed the count is the same on each
    // run.
    EXPECT_GT(failures, 8);
    EXPECT_LT(failures, 32);
}
