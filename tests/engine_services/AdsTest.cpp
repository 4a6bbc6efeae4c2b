/*
 * Checks how ad events reach listeners and how providers are swapped, with no ad network involved.
 * A scripted provider hands out ids, records the calls made on it, and delivers an event only when
 * a test raises one. Handlers run inside the raising call, so results can be checked on the next
 * line, and handlers may remove listeners or destroy ads while delivery is under way. The last
 * test works on the provider held statically by engine::Ads and puts the null provider back when
 * done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/ads/NullAdProvider.h"
#include "engine/ads/ScriptedAdProvider.h"

namespace {

using engine::AdCallType;
using engine::AdEvent;
using engine::AdEventType;
using engine::AdKind;
using engine::AdPosition;
using engine::AdSize;
using engine::kNoAd;
using engine::ScriptedAdProvider;

// "Loaded 3", "FailedToLoad 3 no fill", "EarnedReward 4 coins 2" ...
std::string Describe(const AdEvent& e) {
    std::string s = std::string(engine::ToString(e.type)) + " " + std::to_string(e.ad);
    // The message is added only when there is one, so a plain event reads "Loaded 3" with no
    // trailing space.
    if (!e.message.empty()) s += " " + e.message;
    // The cast to int prints the amount as a whole number, so 2 coins end in "coins 2" without
    // decimals.
    if (e.type == AdEventType::EarnedReward) s += " " + e.reward.type + " " + std::to_string(int(e.reward.amount));
    return s;
}

TEST(Ads, ListenersHearTheirAdsEventsWithTheirDetails) {
    ScriptedAdProvider ads;
    auto interstitial = ads.CreateInterstitial("unit-i");
    auto rewarded = ads.CreateRewarded("unit-r");

    std::vector<std::string> all, onInterstitial, rewardsOnly, everyAd;
    ads.AddListener(interstitial, [&](const AdEvent& e) { onInterstitial.push_back(Describe(e)); });
    // Passing an event type narrows the listener: of the five events raised for the rewarded ad
    // below, only the reward gets through.
    ads.AddListener(rewarded, AdEventType::EarnedReward, [&](const AdEvent& e) {
        rewardsOnly.push_back(Describe(e));
        EXPECT_EQ(e.kind, AdKind::Rewarded);
    });
    // Registering under kNoAd instead of an ad's id subscribes to the events of both ads.
    ads.AddListener(kNoAd, [&](const AdEvent& e) { everyAd.push_back(Describe(e)); });

    EXPECT_TRUE(ads.RaiseFailedToLoad(interstitial, "no fill"));
    EXPECT_TRUE(ads.RaiseLoaded(interstitial));
    EXPECT_TRUE(ads.RaiseLoaded(rewarded));
    EXPECT_TRUE(ads.RaiseOpening(rewarded));
    EXPECT_TRUE(ads.RaiseEarnedReward(rewarded, "coins", 2));
    EXPECT_TRUE(ads.RaiseFailedToShow(rewarded, "already shown"));
    EXPECT_TRUE(ads.RaiseClosed(rewarded));

    // The expected strings are built from the returned ids, so the test assumes no particular
    // numbering.
    const std::string i = std::to_string(interstitial), r = std::to_string(rewarded);
    EXPECT_EQ(onInterstitial, (std::vector<std::string>{"FailedToLoad " + i + " no fill", "Loaded " + i}));
    EXPECT_EQ(rewardsOnly, (std::vector<std::string>{"EarnedReward " + r + " coins 2"}));
    EXPECT_EQ(everyAd, (std::vector<std::string>{"FailedToLoad " + i + " no fill", "Loaded " + i, "Loaded " + r,
                                                 "Opening " + r, "EarnedReward " + r + " coins 2",
                                                 "FailedToShow " + r + " already shown", "Closed " + r}));
}

TEST(Ads, RemovedListenersStaySilentEvenWhenRemovedMidEvent) {
    ScriptedAdProvider ads;
    auto ad = ads.CreateInterstitial("unit");
    std::vector<std::string> heard;

    // This one is removed before anything is raised, the simple case next to the removals during
    // delivery below.
    auto removed = ads.AddListener(ad, [&](const AdEvent&) { heard.push_back("removed"); });
    ads.RemoveListener(removed);

    // The first listener removes itself and the third; a listener it adds waits for the next event.
    engine::AdListenerId third = 0, selfRemoving = 0;
    // The handler captures the two ids by reference because they get their values only after the
    // lambda is built.
    selfRemoving = ads.AddListener(ad, [&](const AdEvent&) {
        heard.push_back("first");
        // The handler goes on using its captures after removing itself, so the provider must keep
        // the running callable alive until it returns.
        ads.RemoveListener(selfRemoving);
        ads.RemoveListener(third);
        ads.AddListener(ad, [&](const AdEvent&) { heard.push_back("added"); });
    });
    ads.AddListener(ad, [&](const AdEvent&) { heard.push_back("second"); });
    third = ads.AddListener(ad, [&](const AdEvent&) { heard.push_back("third"); });

    ads.RaiseLoaded(ad);
    // The third listener was still registered when the event began, so delivery has to check for
    // removal just before each call and not only at the start.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    ads.RaiseClosed(ad);
    // Listeners are called in the order they were added: "second" was there before "added", which
    // the first event registered.
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "added"}));
    EXPECT_EQ(ads.ListenerCount(), 2u);
    ads.RemoveListener(12345678);  // unknown ids are ignored
    EXPECT_EQ(ads.ListenerCount(), 2u);
}

TEST(Ads, DestroyingAnAdDropsItsListenersEvenFromInsideOne) {
    ScriptedAdProvider ads;
    auto ad = ads.CreateRewarded("unit");
    auto other = ads.CreateRewarded("unit");
    int heard = 0;
    ads.AddListener(ad, AdEventType::Closed, [&](const AdEvent& e) {
        ++heard;
        // Destroying the ad also drops the listener that is running, and the untyped one below
        // must then be skipped although the same event would have reached it.
        ads.Destroy(e.ad);  // the game replaces a closed ad with a new one
    });
    ads.AddListener(ad, [&](const AdEvent&) { ++heard; });
    // A listener on another ad shows that the destruction is selective: it is the one still
    // counted afterwards.
    ads.AddListener(other, [&](const AdEvent&) {});

    EXPECT_TRUE(ads.RaiseClosed(ad));
    EXPECT_EQ(heard, 1) << "the second listener went with the ad";
    EXPECT_FALSE(ads.Exists(ad));
    EXPECT_EQ(ads.ListenerCount(), 1u);
    EXPECT_FALSE(ads.RaiseLoaded(ad)) << "a destroyed ad raises nothing";
    EXPECT_EQ(heard, 1);
    ads.Show(ad);  // calls on a destroyed ad do nothing
    EXPECT_FALSE(ads.IsLoaded(ad));
}

TEST(Ads, ScriptedProviderRecordsCallsAndTracksEachAd) {
    ScriptedAdProvider ads;
    auto banner = ads.CreateBanner("unit-b", AdSize::MediumRectangle, AdPosition::BottomLeft);
    auto interstitial = ads.CreateInterstitial("unit-i");
    ads.Load(banner);
    ads.Load(interstitial);

    EXPECT_FALSE(ads.IsLoaded(interstitial)) << "nothing loads until the test says so";
    // The banner has been asked to load but has not loaded, so it is not on screen yet.
    EXPECT_FALSE(ads.IsVisible(banner));
    ads.RaiseLoaded(banner);
    ads.RaiseLoaded(interstitial);
    EXPECT_TRUE(ads.IsLoaded(interstitial));
    EXPECT_TRUE(ads.IsVisible(banner)) << "a loaded banner shows itself";
    ads.Hide(banner);
    EXPECT_FALSE(ads.IsVisible(banner));
    ads.Show(banner);
    EXPECT_TRUE(ads.IsVisible(banner));
    ads.Show(interstitial);
    ads.RaiseOpening(interstitial);
    ads.RaiseClosed(interstitial);
    EXPECT_FALSE(ads.IsLoaded(interstitial)) << "a closed ad is used up";
    ads.Destroy(banner);

    const std::string b = std::to_string(banner), i = std::to_string(interstitial);
    // The log holds the calls a game makes, in order. Raised events and queries such as IsLoaded
    // leave no entry, which is why nothing stands between the loads and the hide.
    EXPECT_EQ(ads.CallLog(), (std::vector<std::string>{
                                 "CreateBanner(unit-b, MediumRectangle, BottomLeft) -> " + b,
                                 "CreateInterstitial(unit-i) -> " + i,
                                 "Load(" + b + ")",
                                 "Load(" + i + ")",
                                 "Hide(" + b + ")",
                                 "Show(" + b + ")",
                                 "Show(" + i + ")",
                                 "Destroy(" + b + ")",
                             }));
    // One Show was for the banner and one for the interstitial; the per-ad counters below split
    // such totals.
    EXPECT_EQ(ads.CountCalls(AdCallType::Show), 2);
    EXPECT_EQ(ads.Find(interstitial)->loadCalls, 1);
    EXPECT_EQ(ads.Find(interstitial)->showCalls, 1);
    // LastCreated still answers with the banner's id after its destruction, while Find returns
    // null for it. A kind that was never created gives kNoAd.
    EXPECT_EQ(ads.LastCreated(AdKind::Banner), banner);
    EXPECT_EQ(ads.LastCreated(AdKind::Rewarded), kNoAd);
    EXPECT_EQ(ads.Find(banner), nullptr);
}

TEST(Ads, ThereIsAlwaysAProviderAndIdsNeverRepeatAcrossProviders) {
    // Setting null installs the null provider, so the test does not depend on which provider was
    // current before.
    engine::Ads::SetProvider(nullptr);
    engine::AdProvider& standIn = engine::Ads::Provider();
    EXPECT_NE(dynamic_cast<engine::NullAdProvider*>(&standIn), nullptr);
    auto quiet = standIn.CreateInterstitial("unit");
    standIn.Load(quiet);
    EXPECT_FALSE(standIn.IsLoaded(quiet)) << "without a provider nothing ever loads";
    auto oldListener = standIn.AddListener(quiet, [](const AdEvent&) {});

    // Only the ids quiet and oldListener are carried past this swap; the standIn reference is not
    // used again.
    auto& scripted = engine::Ads::Use<ScriptedAdProvider>();
    EXPECT_EQ(&engine::Ads::Provider(), &scripted);
    auto fresh = scripted.CreateInterstitial("unit");
    EXPECT_NE(fresh, quiet);
    int heard = 0;
    scripted.AddListener(fresh, [&](const AdEvent&) { ++heard; });
    // If listener ids started over with each provider, this old handle could match the listener
    // just added and silence it, and heard would stay 0.
    scripted.RemoveListener(oldListener);  // a handle from the old provider touches nothing here
    scripted.RaiseLoaded(fresh);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(scripted.Exists(quiet));
    EXPECT_FALSE(scripted.RaiseLoaded(quiet));

    // The current provider is static and outlives the test, so the scripted one is taken out
    // again.
    engine::Ads::SetProvider(nullptr);
    EXPECT_NE(dynamic_cast<engine::NullAdProvider*>(&engine::Ads::Provider()), nullptr);
}

}  // namespace
