// The whole loop a player goes through, on the real scenes and handlers: start-up → menu → garage → buy the
// second vehicle → level pages → level 1 → the race under the computer's hands → results → GARAGE → the menu
// opens in the garage → the next level races. And the results screen's NEXT, which goes through the menu
// straight into the next level.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "content/LevelTable.h"
#include "game/control/Autopilot.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"

namespace menutest {
namespace {

using engine::KeyValueStore;
using Trelvik::RaceManager;

constexpr int kSecondVehiclePrice = 6000;

class GameLoop : public MenuFixture {
protected:
    // Plays the race as a player would, the computer at the wheel: declines the grid's offer and closes each help
    // card with its own button, until the race is over or the limit runs out.
    RaceManager::RaceState RaceToTheEnd(double limit) {
        Trelvik::Autopilot autopilot;
        const double end = engine::Time::unscaledTime() + limit;
        while (engine::Time::unscaledTime() < end) {
            for (const char* name : {"Start", "Close", "Continue"})
                if (engine::UiDriver::FindElement(name)) finger.Tap(name);
            engine.Step();
            autopilot.TakeWheel();
            const RaceManager* race = RaceManager::instance.get();
            if (race && (race->_raceState == RaceManager::RaceState::Complete ||
                         race->_raceState == RaceManager::RaceState::KnockedOut))
                return race->_raceState;
        }
        return RaceManager::RaceState::Racing;
    }

    // The level-complete screen brings up the house interstitial over the results; a player closes it once its
    // button is up (2 s).
    void CloseTheAd() {
        engine.RunGameSeconds(2.1);
        ASSERT_TRUE(engine::UiDriver::FindElement(kAdClose)) << "no interstitial over the results";
        Tap(kAdClose, 0.1);
        EXPECT_FALSE(engine::UiDriver::FindElement(kAdClose));
    }
    static constexpr const char* kAdClose = "HouseAds/HouseAdOverlay/Card/Close";

    void ToMenu() {
        ASSERT_TRUE(engine.RunUntil([&] { return Scene() == content::MenuScene::kName && MenuManager::mee; }, 600));
        Settle();
    }
};

TEST_F(GameLoop, FromStartUpThroughARaceAndBack) {
    // Enough for the second vehicle with 1,000 to spare.
    KeyValueStore::SetInt(GameData::currencyKey, kSecondVehiclePrice + 1000);

    ASSERT_TRUE(engine.scenes().LoadSceneNow(content::BootScene::kName));
    engine.RunGameSeconds(2.9);
    EXPECT_EQ(Scene(), content::BootScene::kName) << "the title card stays up for 3 s";
    ToMenu();
    EXPECT_EQ(Menu().state, State::Main);
    EXPECT_EQ(TextOf(Menu().playerCurrency), " 7,000");

    // The garage: the second vehicle, locked, bought once.
    Tap("Garage");
    ASSERT_EQ(Menu().state, State::VehicleSelect);
    EXPECT_TRUE(Active(Menu().vehicleSelectPanel));
    EXPECT_EQ(TextOf(Menu().menuState), "VEHICLE SELECT");
    Tap("NextArrow");
    ASSERT_EQ(MenuManager::vehicleIndex, 1);
    EXPECT_TRUE(Menu().locked->enabled());
    EXPECT_TRUE(Shown(Menu().buyVehicleButton));
    EXPECT_FALSE(Shown(Menu().selectVehicleButton));
    EXPECT_EQ(TextOf(Menu().itemPrice), " 6,000");
    Tap("BuyVehicle");
    ASSERT_TRUE(Active(Menu().promptPanel));
    EXPECT_EQ(TextOf(Menu().promptTitle), "CONFIRM ACTION");
    EXPECT_EQ(TextOf(Menu().promptText), "Do you really want to purchase this vehicle?");
    Tap("Accept");
    EXPECT_FALSE(Active(Menu().promptPanel));
    EXPECT_EQ(PlayerData::currency, 1000);
    EXPECT_EQ(KeyValueStore::GetInt(GameData::currencyKey), 1000);
    EXPECT_EQ(KeyValueStore::GetInt("Brontal_1"), 1);
    EXPECT_FALSE(Menu().locked->enabled());
    EXPECT_TRUE(Shown(Menu().selectVehicleButton));
    EXPECT_TRUE(Shown(Menu().customizeButton));
    EXPECT_FALSE(Shown(Menu().buyVehicleButton));
    Tap("SelectVehicle");
    EXPECT_EQ(KeyValueStore::GetInt(GameData::selectedVehicleKey), 1);
    EXPECT_EQ(Menu().state, State::Main);

    // The level pages: only level 1 is open; its button starts it.
    Tap("Play");
    ASSERT_EQ(Menu().state, State::TrackSelect);
    EXPECT_EQ(TextOf(Menu().menuState), "TRACK SELECT");
    EXPECT_EQ(Menu().trackIndex, 0);
    EXPECT_TRUE(Active(Menu().levelSets[0]));
    const std::vector<content::CareerLevel>& career = content::LevelTable::Shipped();
    Tap("Level1", 0.0);
    EXPECT_EQ(Menu().state, State::Loading);
    EXPECT_TRUE(Active(Menu().loadingPanel));
    ASSERT_TRUE(engine.RunUntil([&] { return RaceManager::instance != nullptr; }, 300));
    EXPECT_EQ(Scene(), career[0].menu.sceneName);
    EXPECT_EQ(MenuManager::CurrentLevel, 1);
    EXPECT_EQ(KeyValueStore::GetString(GameData::playerVehicleKey), "Brontal_1");

    // The race, to its results.
    ASSERT_EQ(RaceToTheEnd(900.0), RaceManager::RaceState::Complete);
    const Trelvik::Statistics* me = Trelvik::Statistics::mee.get();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->racerDetails.vehicleName, "Vesta");
    engine.RunGameSeconds(1.0);
    const Trelvik::RaceUI* results = Trelvik::RaceUI::instance.get();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->raceCompletePanel && results->raceCompletePanel->activeInHierarchy());
    const int rank = me->rank;
    const int paid = results->CurrentLevelScore;
    EXPECT_EQ(paid, Trelvik::RaceUI::PositionReward(career[0].menu.price, rank));
    // The place pays at the finish and the results screen credits it, once, when it opens.
    const int afterRace = KeyValueStore::GetInt(GameData::currencyKey);
    EXPECT_EQ(afterRace, 1000 + 2 * paid) << "rank " << rank;
    engine.RunGameSeconds(2.0);
    EXPECT_EQ(KeyValueStore::GetInt(GameData::currencyKey), afterRace) << "the open results screen pays no more";

    CloseTheAd();

    // GARAGE: the menu opens in the garage with the level just raced as the current one.
    Tap("Garage", 0.0);
    ToMenu();
    EXPECT_EQ(Menu().state, State::VehicleSelect);
    EXPECT_TRUE(Active(Menu().vehicleSelectPanel));
    EXPECT_EQ(MenuManager::CurrentLevel, 1);
    EXPECT_EQ(MenuManager::vehicleIndex, 1);
    EXPECT_EQ(PlayerData::currency, afterRace) << "the way back pays nothing";
    EXPECT_EQ(TextOf(Menu().playerCurrency), MenuManager::CurrencyText(afterRace));

    // The level pages show the furthest open level; level 1 again from its button, then NEXT on its results.
    const int unlocked = KeyValueStore::GetInt(GameData::unlockedLevelsKey);
    EXPECT_EQ(unlocked, rank <= 2 ? 2 : 1);
    Tap("ToLevels");
    ASSERT_EQ(Menu().trackIndex, unlocked - 1);
    if (unlocked < 2) GTEST_SKIP() << "the computer placed " << rank << ": level 2 stays shut";
    EXPECT_EQ(TextOf(Menu().trackName), career[1].menu.name);
    EXPECT_EQ(TextOf(Menu().trackLength), "2");
    Tap("Level1", 0.0);
    ASSERT_TRUE(engine.RunUntil([&] { return RaceManager::instance != nullptr; }, 300));
    ASSERT_EQ(RaceToTheEnd(900.0), RaceManager::RaceState::Complete);
    engine.RunGameSeconds(1.0);
    CloseTheAd();
    Tap("NextLevel", 0.0);
    ASSERT_TRUE(engine.RunUntil([&] { return Scene() == content::MenuScene::kName; }, 600));
    ASSERT_TRUE(engine.RunUntil([&] { return Scene() == career[1].menu.sceneName && RaceManager::instance; }, 600));
    EXPECT_EQ(MenuManager::CurrentLevel, 2);
    EXPECT_EQ(MenuManager::CurrentLevelReward, career[1].menu.price);
    EXPECT_EQ(KeyValueStore::GetString(GameData::raceTypeKey), RaceManager::RaceTypeName(career[1].menu.raceType));
    EXPECT_EQ(KeyValueStore::GetInt(GameData::lapsKey), career[1].menu.laps);
}

TEST_F(GameLoop, NextOnTheResultsGoesStraightIntoTheNextLevel) {
    KeyValueStore::SetInt(GameData::currencyKey, 0);
    KeyValueStore::SetInt(GameData::unlockedLevelsKey, 2);
    // As the results screen of level 1 leaves it.
    Trelvik::Levelmanager::RetryLevelNum = 1;
    MenuManager::NextLevelOnStart = true;
    const std::vector<content::CareerLevel>& career = content::LevelTable::Shipped();
    ASSERT_TRUE(engine.scenes().LoadSceneNow(content::MenuScene::kName));
    engine.Step();
    EXPECT_EQ(Menu().state, State::Loading);
    EXPECT_EQ(MenuManager::CurrentLevel, 2);
    EXPECT_EQ(KeyValueStore::GetInt(GameData::lapsKey), career[1].menu.laps);
    ASSERT_TRUE(engine.RunUntil([&] { return RaceManager::instance != nullptr; }, 300));
    EXPECT_EQ(Scene(), career[1].menu.sceneName);
}

TEST_F(GameLoop, NextToALevelStillShutShowsItsPage) {
    KeyValueStore::SetInt(GameData::currencyKey, 0);
    Trelvik::Levelmanager::RetryLevelNum = 1;
    MenuManager::NextLevelOnStart = true;
    OpenMenu();
    EXPECT_EQ(Menu().state, State::TrackSelect);
    EXPECT_EQ(Menu().trackIndex, 1);
    EXPECT_TRUE(Menu().locked->enabled());
    EXPECT_TRUE(Shown(Menu().buyTrackButton));
    EXPECT_EQ(Scene(), content::MenuScene::kName);
}

}  // namespace
}  // namespace menutest
