// The ad manager on the scripted provider: the spacing of interstitials, the loads retried 2 s after a failure
// or a close, the bridge's double reward, the starting grid's full nitro and the coin hook of watched videos.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/ads/ScriptedAdProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsIAPBridge.h"
#include "game/ads/OtherScript.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/state/GameData.h"
#include "game/state/PlayerData.h"

namespace {

using engine::AdCallType;
using engine::AdKind;
using engine::ScriptedAdProvider;

// The scripted provider raises nothing by itself here: an ad stays loading until a test calls
// RaiseLoaded or RaiseFailedToLoad on it. The tests therefore control the order of events as well
// as the clock.
class AdmobManagerTest : public ::testing::Test {
protected:
    AdmobManagerTest() {
        // The currency, the level reward and the bridge's flags are static and outlive a test, so
        // they get known values before any object exists.
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        engine::KeyValueStore::SetString(GameData::gameType, GameData::raceType);
        PlayerData::currency = 0;
        Trelvik::MenuManager::CurrentLevelReward = 400;
        AdsIAPBridge::isWatchVideoForCoins = false;
        AdsIAPBridge::isWatchVideoForNitro = false;
        // The provider has to be in place before the first frame, because the manager's opening
        // requests are checked in its call log.
        ads = &engine::Ads::Use<ScriptedAdProvider>();
        engine::SceneObject& object = engine::CreateObject("AdController");
        settings = &object.AddComponent<AdController>();
        settings->bootsMenu = false;
        // The unit ids must be set before the first Step, since that frame already creates ads
        // with them.
        settings->adMobInterstitialId = "unit-interstitial";
        settings->adMobBannerId = "unit-banner";
        settings->adMobRewardId = "unit-rewarded";
        // This is the spacing in seconds between interstitials. The times used below (10, 40, 75,
        // 80, 136) are chosen around it.
        settings->adTime = 60;
        manager = &object.AddComponent<AdmobManager>();
        hook = &object.AddComponent<OtherScript>();
        engine.Step();  // the first frame asks for one interstitial and one rewarded video
    }
    // The body runs before the members are destroyed, so the flags are cleared and the provider is
    // detached while the engine still exists.
    ~AdmobManagerTest() override {
        AdsIAPBridge::isWatchVideoForCoins = false;
        AdsIAPBridge::isWatchVideoForNitro = false;
        engine::Ads::SetProvider(nullptr);
    }

    // Steps frames until this many seconds have passed since start-up.
    void RunUntil(double seconds) {
        while (engine::Time::realtimeSinceStartup() < seconds - 1e-6) engine.Step();
    }
    // Time moves in whole frames, so a run may end up to a frame late. That is why the tests
    // compare times with a tolerance.
    void RunFor(double seconds) { RunUntil(engine::Time::realtimeSinceStartup() + seconds); }
    // Counts creations in the call log, including ads that have since been replaced. Tests compare
    // it with an earlier count rather than expecting a fixed number.
    int Created(AdKind kind) const {
        return ads->CountCalls(kind == AdKind::Interstitial ? AdCallType::CreateInterstitial
                                                            : AdCallType::CreateRewarded);
    }
    // An id the provider does not know counts as 0 shows, so there is no null to follow.
    int Shows(engine::AdId ad) const {
        const ScriptedAdProvider::Ad* found = ads->Find(ad);
        return found ? found->showCalls : 0;
    }
    // Matches the whole text of an entry, not a part of it. An entry stays findable until
    // log.Clear(), so a test that needs a fresh message clears the log first.
    bool Logged(const std::string& text) const {
        for (const engine::LogEntry& e : log.entries())
            if (e.text == text) return true;
        return false;
    }

    // Declared first, so the engine is built before the constructor body uses it and destroyed
    // after the log capture. The raw pointers below own nothing.
    engine::Engine engine;
    engine::LogCapture log;
    ScriptedAdProvider* ads = nullptr;
    AdController* settings = nullptr;
    AdmobManager* manager = nullptr;
    OtherScript* hook = nullptr;
};

TEST_F(AdmobManagerTest, StartLoadsOneOfEachFullScreenAdForItsUnit) {
    ASSERT_EQ(AdmobManager::instance.get(), manager);
    // Comparing the whole log also fixes the order and shows that no banner is requested at
    // start-up. The ids are read from the manager, so the test does not depend on how they are
    // numbered.
    EXPECT_EQ(ads->CallLog(), (std::vector<std::string>{
                                  "CreateInterstitial(unit-interstitial) -> " + std::to_string(manager->interstitial),
                                  "Load(" + std::to_string(manager->interstitial) + ")",
                                  "CreateRewarded(unit-rewarded) -> " + std::to_string(manager->rewardedAd),
                                  "Load(" + std::to_string(manager->rewardedAd) + ")"}));
    // No load event has been raised yet, so both requests still count as under way.
    EXPECT_TRUE(manager->isInterstitialLoading);
    EXPECT_TRUE(manager->isRewardLoading);
}

TEST_F(AdmobManagerTest, InterstitialsKeepTheirSpacingFromStartUp) {
    // Loaded at once, so that the refusals at 10 s and 40 s can come only from the spacing.
    ads->RaiseLoaded(manager->interstitial);
    EXPECT_FALSE(manager->isInterstitialLoading);
    // The last show time starts at 0, so the window is counted from start-up: 10 and 40 are less
    // than 60 and are refused.
    for (double at : {10.0, 40.0}) {
        RunUntil(at);
        AdsIAPBridge::ShowInterestitial();
        EXPECT_EQ(Shows(manager->interstitial), 0) << at;
        // A refused request must not move the show time. If the one at 40 s did, the window would
        // last until 100 s and the request at 75 s would fail.
        EXPECT_FLOAT_EQ(manager->previousShowTime, 0.0f) << at;
    }
    RunUntil(75.0);
    AdsIAPBridge::ShowInterestitial();
    // 75 s is past the 60 s window, so the same ad that was refused twice is now shown.
    EXPECT_EQ(Shows(manager->interstitial), 1);
    EXPECT_NEAR(manager->previousShowTime, 75.0f, 0.05f);
    // Two level arrows within the window: one interstitial at most.
    RunFor(1.0);
    AdsIAPBridge::ShowInterestitial();
    // Only 1 s has passed since the show at 75 s, so the count stays at one.
    EXPECT_EQ(ads->CountCalls(AdCallType::Show), 1);
}

// The window is taken by the request, not by the show. Asking at 75 s with the ad still loading
// shows nothing, yet blocks the next request until about 135 s.
TEST_F(AdmobManagerTest, ARequestWhileLoadingUsesUpTheWindowWithoutShowing) {
    RunUntil(75.0);
    AdsIAPBridge::ShowInterestitial();
    EXPECT_EQ(ads->CountCalls(AdCallType::Show), 0);
    EXPECT_EQ(Created(AdKind::Interstitial), 1);  // the load under way is not started over
    EXPECT_NEAR(manager->previousShowTime, 75.0f, 0.05f);
    ads->RaiseLoaded(manager->interstitial);
    RunUntil(80.0);
    AdsIAPBridge::ShowInterestitial();
    // The ad is loaded now, but 80 - 75 = 5 s is inside the window that the fruitless request
    // opened.
    EXPECT_EQ(ads->CountCalls(AdCallType::Show), 0);
    RunUntil(136.0);
    AdsIAPBridge::ShowInterestitial();
    // 136 - 75 = 61 s, so the window has passed and the ad loaded long before is shown.
    EXPECT_EQ(Shows(manager->interstitial), 1);
}

TEST_F(AdmobManagerTest, FailedLoadsAreRetriedEveryTwoSecondsAndUsedUpAdsLoadedAgain) {
    struct Case {
        AdKind kind;
        bool fail;  // else: shown and closed
        const char* logged;
    };
    // Interstitial and rewarded ads have separate handlers with their own log texts, so each way
    // of losing an ad is tried for both kinds.
    const Case cases[] = {
        {AdKind::Interstitial, true, "HandleFailedToReceiveAd event received with message: no fill"},
        {AdKind::Rewarded, true, "HandleOnAdFailedToLoad event received with message: no fill"},
        {AdKind::Interstitial, false, "HandleAdClosed event received"},
        {AdKind::Rewarded, false, "HandleRewardedAdClosed event received"},
    };
    // All cases run on one manager. Each round ends with a fresh ad still loading, which is the
    // state the next round starts from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        const bool interstitial = c.kind == AdKind::Interstitial;
        // The second round shows that the replacement ad is itself watched and retried, not only
        // the ad from start-up.
        for (int round = 0; round < 2; ++round) {
            // The id is read again each round because the retry replaces the ad.
            const engine::AdId ad = interstitial ? manager->interstitial : manager->rewardedAd;
            const int created = Created(c.kind);
            if (c.fail) {
                ads->RaiseFailedToLoad(ad, "no fill");
            } else {
                ads->RaiseLoaded(ad);
                ads->RaiseOpening(ad);
                ads->RaiseClosed(ad);
            }
            EXPECT_TRUE(Logged(c.logged));
            // The failure clears the loading flag in one branch, the completed load in the other.
            // In both the flag is down while the 2 s wait runs.
            EXPECT_FALSE(interstitial ? manager->isInterstitialLoading : manager->isRewardLoading);
            RunFor(1.9);
            // 1.9 s after the event the retry must not have come yet. The next 0.15 s bring the
            // total to 2.05 s, just past the delay.
            EXPECT_EQ(Created(c.kind), created);
            RunFor(0.15);
            EXPECT_EQ(Created(c.kind), created + 1);
            const engine::AdId fresh = interstitial ? manager->interstitial : manager->rewardedAd;
            EXPECT_NE(fresh, ad);
            EXPECT_FALSE(ads->Exists(ad));  // the old one is thrown away
            // Creating the replacement is not enough: it must also have been asked to load, and
            // only once.
            EXPECT_EQ(ads->Find(fresh)->loadCalls, 1);
        }
    }
}

// Walks one double reward offer through each outcome in turn: no video, closed early, failed to
// show, watched, and watched again. The currency must move only at the fourth.
TEST_F(AdmobManagerTest, OnlyAVideoWatchedToItsRewardPointDoublesTheRewardOnce) {
    Trelvik::RaceUI& display = engine::CreateObject("RaceCanvas").AddComponent<Trelvik::RaceUI>();
    display.rewardTexts.rewardCurrency = engine::CreateObject("Reward").AddComponent<engine::Text>();
    engine::SceneObject& offer = engine::CreateObject("DoubleReward");
    display.doubleRewardOffer = offer;
    engine::Text& status = engine::CreateObject("DoubleRewardStatus").AddComponent<engine::Text>();
    display.doubleRewardText = status;
    // Showing the reward also pays it, which gives the 400 that the doubling starts from.
    display.SetRewardText(400, 1);
    ASSERT_EQ(PlayerData::currency, 400);
    // Tapped before the video has loaded: nothing shows, the flag waits, the player is told.
    display.VideoDoubleReward();
    // The flag is static on the bridge and is set by the tap even though no video could be shown.
    EXPECT_TRUE(AdsIAPBridge::isWatchVideoForCoins);
    EXPECT_EQ(ads->CountCalls(AdCallType::Show), 0);
    EXPECT_EQ(status.text(), "No video yet. Try again in a moment.");
    ads->RaiseLoaded(manager->rewardedAd);
    display.VideoDoubleReward();
    EXPECT_EQ(Shows(manager->rewardedAd), 1);
    EXPECT_EQ(status.text(), "");
    // Closed early: nothing paid, the flag stays.
    ads->RaiseOpening(manager->rewardedAd);
    // A close with no earned reward before it counts as giving up. The pending offer survives, so
    // a later video can still pay.
    ads->RaiseClosed(manager->rewardedAd);
    EXPECT_EQ(PlayerData::currency, 400);
    EXPECT_TRUE(AdsIAPBridge::isWatchVideoForCoins);
    EXPECT_TRUE(display.doubleRewardPending);
    EXPECT_EQ(status.text(), "Watch to the end to double the reward.");
    // A video that cannot be shown leaves the loading flag alone.
    RunFor(2.05);
    // The close above started the 2 s wait, so after 2.05 s the replacement is loading. The flag
    // is true before this event and must stay true after it.
    ads->RaiseFailedToShow(manager->rewardedAd, "not ready");
    EXPECT_TRUE(Logged("HandleRewardedAdFailedToShow event received with message: not ready"));
    EXPECT_TRUE(manager->isRewardLoading);
    ads->RaiseLoaded(manager->rewardedAd);
    display.VideoDoubleReward();
    ads->RaiseEarnedReward(manager->rewardedAd, "Reward", 1);
    EXPECT_TRUE(Logged("HandleRewardedAdRewarded event received for 1 Reward"));
    // 400 already paid plus 400 for the video makes 800. The next check makes sure the stored
    // amount follows the one in memory.
    EXPECT_EQ(PlayerData::currency, 800);
    EXPECT_EQ(engine::KeyValueStore::GetInt(GameData::currencyKey), 800);
    EXPECT_FALSE(AdsIAPBridge::isWatchVideoForCoins);
    EXPECT_FALSE(display.doubleRewardPending);
    // The screen shows what the place earned now, and the offer is gone.
    EXPECT_EQ(display.rewardTexts.rewardCurrency->text(), "800");
    EXPECT_FALSE(offer.activeSelf());
    EXPECT_EQ(status.text(), "Reward doubled!");
    // The close also arrives after a video watched to its reward. It must not replace the success
    // text with the one for an early close.
    ads->RaiseClosed(manager->rewardedAd);
    EXPECT_EQ(status.text(), "Reward doubled!");
    // Another watched video pays nothing more.
    RunFor(2.05);
    ads->RaiseLoaded(manager->rewardedAd);
    display.VideoDoubleReward();
    ads->RaiseEarnedReward(manager->rewardedAd, "Reward", 1);
    // The doubling is spent, so the sum stays at 800 and does not grow to 1200, even though the
    // video was earned.
    EXPECT_EQ(PlayerData::currency, 800);
}

// Unlike the double reward, this offer leaves no flag waiting when no video is ready or when one
// is closed early. ZeroNitro stays true until a video is earned.
TEST_F(AdmobManagerTest, TheGridsFullNitroOnlyForAVideoWatchedToItsEnd) {
    Trelvik::RaceUI& display = engine::CreateObject("RaceCanvas").AddComponent<Trelvik::RaceUI>();
    engine::Text& status = engine::CreateObject("FullNitroStatus").AddComponent<engine::Text>();
    engine::SceneObject& offer = engine::CreateObject("FullNitro");
    display.fullNitroText = status;
    display.fullNitroOffer = offer;
    const auto tap = [&] {
        log.Clear();
        display.WatchVideoToGetFullNitro_YesBtnClicked();
    };
    // Needs a close raised beforehand. It waits past the 2 s delay so that rewardedAd names the
    // replacement, then reports that one as loaded.
    const auto closeAndReload = [&] {
        RunFor(2.05);
        ads->RaiseLoaded(manager->rewardedAd);
    };
    // No video loaded yet: the player is told, nothing waits for a video.
    tap();
    EXPECT_EQ(status.text(), "No video yet. Try again in a moment.");
    EXPECT_FALSE(AdsIAPBridge::isWatchVideoForNitro);
    EXPECT_EQ(ads->CountCalls(AdCallType::Show), 0);
    // Closed before its end, or never shown: no nitro, the offer stays.
    ads->RaiseLoaded(manager->rewardedAd);
    tap();
    EXPECT_EQ(Shows(manager->rewardedAd), 1);
    EXPECT_TRUE(AdsIAPBridge::isWatchVideoForNitro);
    EXPECT_EQ(status.text(), "");
    ads->RaiseOpening(manager->rewardedAd);
    ads->RaiseClosed(manager->rewardedAd);
    EXPECT_EQ(status.text(), "Watch the video to the end for full nitro.");
    // The flag is dropped on an early close, so a later video watched for something else cannot
    // fill the tank.
    EXPECT_FALSE(AdsIAPBridge::isWatchVideoForNitro);
    EXPECT_TRUE(display.ZeroNitro);
    EXPECT_TRUE(offer.activeSelf());
    closeAndReload();
    tap();
    // The early close left this same message before. Emptying the text proves that the check below
    // sees the one from the failed show.
    status.SetText("");
    ads->RaiseFailedToShow(manager->rewardedAd, "Another ad is on screen");
    EXPECT_EQ(status.text(), "Watch the video to the end for full nitro.");
    EXPECT_TRUE(display.ZeroNitro);
    // Watched to its end: the tank is held full, the offer goes; the video's close changes nothing.
    tap();
    ads->RaiseEarnedReward(manager->rewardedAd, "Reward", 1);
    // The earned reward alone switches the nitro on. The close comes later and finds nothing left
    // to decide.
    EXPECT_FALSE(display.ZeroNitro);
    EXPECT_FALSE(offer.activeSelf());
    EXPECT_EQ(status.text(), "Full nitro! Ready to race.");
    ads->RaiseClosed(manager->rewardedAd);
    EXPECT_EQ(status.text(), "Full nitro! Ready to race.");
    // Nothing earned on the grid carries into another race: a double reward left waiting goes with its race.
    display.VideoDoubleReward();
    // Asserted first, because the check after the destruction would mean nothing if the flag had
    // never been set.
    ASSERT_TRUE(AdsIAPBridge::isWatchVideoForCoins);
    engine::DestroyImmediate(display.gameObject());
    EXPECT_FALSE(AdsIAPBridge::isWatchVideoForCoins);
}

TEST_F(AdmobManagerTest, TheMediumBannerIsUpWhileThePauseCardIs) {
    using State = Trelvik::RaceManager::RaceState;
    Trelvik::RaceManager& race = engine::CreateObject("RaceManager").AddComponent<Trelvik::RaceManager>();
    Trelvik::RaceUI& display = engine::CreateObject("RaceCanvas").AddComponent<Trelvik::RaceUI>();
    display.pausePanel = engine::CreateObject("PausePanel");
    // Sets the race state directly and refreshes the panels by hand, so the banner is checked
    // right after the change with no frame stepped.
    const auto to = [&](State state) {
        race._raceState = state;
        display.UpdateUIPanels();
    };
    to(State::Racing);
    // The banner is created on the first pause, not in advance.
    EXPECT_EQ(manager->adMediumBanner, engine::kNoAd);
    to(State::Paused);
    const engine::AdId banner = manager->adMediumBanner;
    ASSERT_NE(banner, engine::kNoAd);
    EXPECT_EQ(ads->Find(banner)->size, engine::AdSize::MediumRectangle);
    ads->RaiseLoaded(banner);
    EXPECT_TRUE(ads->IsVisible(banner));
    // Every way out of the pause card must hide the banner, and each return must show the same id
    // again. Four round trips still leave one CreateBanner call.
    for (State away : {State::Racing, State::Complete, State::KnockedOut, State::Replay}) {
        to(away);
        EXPECT_FALSE(ads->IsVisible(banner)) << static_cast<int>(away);
        to(State::Paused);
        EXPECT_TRUE(ads->IsVisible(banner));
    }
    // One banner, shown again each time; and it leaves with the race scene.
    EXPECT_EQ(ads->CountCalls(AdCallType::CreateBanner), 1);
    // The loop ends in the paused state with the banner visible, so hiding it here is the work of
    // the display's teardown.
    engine::DestroyImmediate(display.gameObject());
    EXPECT_FALSE(ads->IsVisible(banner));
}

TEST_F(AdmobManagerTest, TheCoinHookPaysFiveHundredForEveryWatchedVideoWhenSet) {
    // The unpaid round comes first, so the sum goes 0, 0, 500. The log is cleared each round to
    // keep an earlier message from passing the check.
    for (bool paying : {false, true}) {
        SCOPED_TRACE(paying);
        hook->isWatchVideoForCoins = paying;
        log.Clear();
        const int before = PlayerData::currency;
        AdsIAPBridge::CallBackVideoWatched();
        EXPECT_EQ(PlayerData::currency, before + (paying ? 500 : 0));
        EXPECT_EQ(Logged("coins 500"), paying);
        EXPECT_TRUE(Logged("Video Watched Successfully"));
    }
    // No double reward waiting, no race display: the hook alone.
    EXPECT_EQ(PlayerData::currency, 500);
}

TEST_F(AdmobManagerTest, BannersAndTheBridgeWithoutAManager) {
    AdsIAPBridge::ShowBanner();
    ASSERT_NE(manager->bannerView, engine::kNoAd);
    EXPECT_EQ(ads->Find(manager->bannerView)->unitId, "unit-banner");
    EXPECT_EQ(ads->Find(manager->bannerView)->position, engine::AdPosition::Top);
    ads->RaiseLoaded(manager->bannerView);
    EXPECT_TRUE(Logged("HandleAdLoaded event received"));
    AdsIAPBridge::HideBanner();
    EXPECT_FALSE(ads->IsVisible(manager->bannerView));
    AdsIAPBridge::ShowBanner();
    EXPECT_TRUE(ads->IsVisible(manager->bannerView));
    // Counted before the medium banner is requested, since that one adds a creation of its own.
    // Hiding and showing again must reuse the first banner.
    EXPECT_EQ(ads->CountCalls(AdCallType::CreateBanner), 1);
    AdsIAPBridge::ShowMediumBanner();
    ASSERT_NE(manager->adMediumBanner, engine::kNoAd);
    EXPECT_EQ(ads->Find(manager->adMediumBanner)->size, engine::AdSize::MediumRectangle);
    EXPECT_EQ(ads->Find(manager->adMediumBanner)->position, engine::AdPosition::BottomLeft);
    manager->DestroyMediumBanner();
    // Destroying forgets the id, whereas hiding only makes a banner invisible.
    EXPECT_EQ(manager->adMediumBanner, engine::kNoAd);

    // Removes only the manager component. The settings and the hook stay on their object, so the
    // calls below run with everything else in place.
    engine::DestroyImmediate(*manager);
    EXPECT_EQ(AdmobManager::instance.get(), nullptr);
    // Clears whatever was logged so far, so that an empty list at the end proves no bridge call
    // reached the provider.
    ads->ClearCalls();
    AdsIAPBridge::ShowInterestitial();
    AdsIAPBridge::ShowRewardVideo();
    AdsIAPBridge::ShowBanner();
    AdsIAPBridge::HideBanner();
    AdsIAPBridge::ShowMediumBanner();
    AdsIAPBridge::HideMediumBanner();
    hook->isWatchVideoForCoins = true;
    AdsIAPBridge::CallBackVideoWatched();
    EXPECT_TRUE(ads->calls().empty());
    // The hook is set to pay, yet the sum stays 0: without a manager the watched-video callback
    // does not reach it.
    EXPECT_EQ(PlayerData::currency, 0);
}

}  // namespace
