// Saved state and the race preferences a track scene takes from it.
#include "RaceFixture.h"
#include "game/state/DataLoader.h"
#include "game/state/GameData.h"
#include "game/state/PlayerData.h"

namespace racetest {
namespace {

using engine::KeyValueStore;
using Difficulty = Trelvik::OpponentControl::AiDifficulty;

// Adds a DataLoader with three trucks to the common race fixture. Tests fill the key-value store
// first and then call TrackScene, because the preferences are read while the race is created.
class SavedState : public RaceFixture {
protected:
    // A track scene whose race manager loads the stored preferences over these scene values.
    RaceManager& TrackScene(const std::function<void(RaceManager&)>& configure = {}) {
        // The loader is built before the race manager, which looks for it when it loads the
        // preferences.
        engine.scene().BeginBuild();
        loader = &engine::CreateObject("DataLoader").AddComponent<Trelvik::DataLoader>();
        for (int i = 0; i < 3; ++i) {
            // The index in the truck's name is also its position in PlayerTrucks, so "Brontal_1"
            // is entry 1.
            trucks.push_back(&Vehicle(GameData::VehicleResourceName(i), true));
            // back() is the truck just made, even when a test builds several scenes and the vector
            // already holds entries.
            loader->PlayerTrucks.emplace_back(trucks.back());
        }
        engine.scene().EndBuild();
        return BuildRace([&](RaceManager& r) {
            r.loadRacePreferences = true;
            r._raceType = RaceManager::RaceType::Drift;
            r.aiDifficulty = Difficulty::Hard;
            r.totalLaps = 2;
            r.totalRacers = 3;
            // Runs last, so a test can replace the scene values set above.
            if (configure) configure(r);
        });
    }
    Trelvik::DataLoader* loader = nullptr;
    std::vector<SceneObject*> trucks;
};

// A missing "Currency" key is what marks a fresh install. Loading then clears the whole store, not
// just the currency, and writes the key so that the next start does not wipe again.
TEST_F(SavedState, FreshInstallWipesTheStore) {
    KeyValueStore::SetInt(GameData::unlockedLevelsKey, 7);
    KeyValueStore::SetString(GameData::BestTimeKey("Track1"), "01:02:03");
    KeyValueStore::SetFloat(GameData::masterVolumeKey, 0.5f);
    PlayerData::currency = 900;
    PlayerData::LoadCurrency();
    EXPECT_EQ(log.Count("Player data has been reset."), 1);
    EXPECT_EQ(PlayerData::currency, 0);
    EXPECT_TRUE(KeyValueStore::HasKey("Currency"));
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(KeyValueStore::GetInt("Currency", -1), 0);
    EXPECT_FALSE(KeyValueStore::HasKey("UnlockedLevels"));
    EXPECT_FALSE(KeyValueStore::HasKey("BestTimeTrack1"));
    EXPECT_FALSE(KeyValueStore::HasKey("MasterVolume"));

    // Later starts find the currency and keep everything.
    KeyValueStore::SetInt("Currency", 250);
    KeyValueStore::SetInt("UnlockedLevels", 3);
    PlayerData::LoadCurrency();
    EXPECT_EQ(PlayerData::currency, 250);
    EXPECT_EQ(KeyValueStore::GetInt("UnlockedLevels"), 3);
    // Still 1 after the second load: the count covers the whole test, so another reset would make
    // it 2.
    EXPECT_EQ(log.Count("Player data has been reset."), 1);
}

// Each change goes to memory and to the store in the same call, with no separate save step: 300
// added and 120 taken leaves 180.
TEST_F(SavedState, CurrencyChangesAreWrittenAtOnce) {
    PlayerData::ClearData();
    PlayerData::AddCurrency(300);
    EXPECT_EQ(KeyValueStore::GetInt("Currency"), 300);
    PlayerData::DeductCurrency(120);
    EXPECT_EQ(PlayerData::GetCurrency(), 180);

    // With nothing to spend nothing is taken, and the value is still written back.
    PlayerData::currency = 0;
    // With the store emptied, the key found below can only have been written by DeductCurrency.
    KeyValueStore::DeleteAll();
    PlayerData::DeductCurrency(50);
    EXPECT_EQ(PlayerData::currency, 0);
    EXPECT_TRUE(KeyValueStore::HasKey("Currency"));
    EXPECT_EQ(KeyValueStore::GetInt("Currency", -1), 0);
}

// These strings are the save format. Changing one, even the double s in "levelss", would cut
// players off from the values they have already stored.
TEST_F(SavedState, KeyNames) {
    EXPECT_EQ(GameData::LevelOpenKey(0), "levelss0");
    EXPECT_EQ(GameData::LevelOpenKey(29), "levelss29");
    EXPECT_EQ(GameData::VehicleResourceName(4), "Brontal_4");
    EXPECT_EQ(GameData::BestTimeKey("Desert"), "BestTimeDesert");
    EXPECT_EQ(GameData::BestTimeFloatKey("Desert"), "BestTimeFloatDesert");
    EXPECT_EQ(GameData::GetMusicKey(), 0);
    KeyValueStore::SetInt(GameData::soundKey, 1);
    EXPECT_EQ(GameData::GetSoundKey(), 1);
}

TEST_F(SavedState, AnEmptyStoreKeepsTheScenesSettings) {
    RaceManager& race = TrackScene();
    EXPECT_EQ(race._raceType, RaceManager::RaceType::Drift);
    EXPECT_EQ(race.aiDifficulty, Difficulty::Hard);
    EXPECT_EQ(race.totalLaps, 2);
    EXPECT_EQ(race.totalRacers, 3);
    EXPECT_EQ(race.playerName, "You");
    EXPECT_EQ(race.playerCar.get(), playerTemplate);
    // rfind with position 0 matches only at the start of the text, so this says that no entry
    // begins with "Loading": a setting that is not stored is not reported as loaded.
    for (const auto& e : log.entries()) EXPECT_NE(e.text.rfind("Loading", 0), 0u) << e.text;
}

TEST_F(SavedState, StoredSettingsOverrideTheScene) {
    KeyValueStore::SetString("PlayerVehicle", "Brontal_1");
    KeyValueStore::SetString("PlayerName", "Sam");
    KeyValueStore::SetInt("Laps", 5);
    // The store counts opponents and the race counts racers, so the player is added: 5 becomes 6.
    KeyValueStore::SetInt("Opponents", 5);
    KeyValueStore::SetString("AiDifficulty", "Medium");
    KeyValueStore::SetString("RaceType", "Elimination");
    // The index picks the truck from the loader's list, so it has to match the stored vehicle name
    // and be set before the scene is built.
    Trelvik::MenuManager::vehicleIndex = 1;
    RaceManager& race = TrackScene();
    // Read at creation, before the first frame adjusts and clamps them.
    EXPECT_EQ(race.playerCar.get(), trucks[1]);
    EXPECT_EQ(race.playerName, "Sam");
    EXPECT_EQ(race.totalLaps, 5);
    EXPECT_EQ(race.totalRacers, 6);
    // The store spells it "Medium", while the enumerator and the log line use "Meduim". The two
    // spellings must stay mapped to each other.
    EXPECT_EQ(race.aiDifficulty, Difficulty::Meduim);
    EXPECT_EQ(race._raceType, RaceManager::RaceType::Elimination);
    for (const char* line : {"Loading Player Vehicle : Brontal_1", "Loading Player Name : Sam", "Loading Laps : 5",
                             "Loading Racers : 6", "Loading AI Difficulty : Meduim", "Loading Race Type : Elimination"})
        EXPECT_EQ(log.Count(line), 1) << line;

    engine.RunFrames(1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->name(), "Brontal_1");
    EXPECT_EQ(Player()->GetComponent<Trelvik::Statistics>()->racerDetails.racerName, "Sam");
}

// A save edited or damaged past any sensible value: numbers are read within their key's range (one warning each),
// the currency saturates instead of wrapping, and the stored name comes cleaned.
TEST_F(SavedState, OutOfRangeValuesAreClampedAndTheCurrencySaturates) {
    // The largest int: adding the player before clamping would overflow. Clamped to 9 first, it
    // gives 10 racers.
    KeyValueStore::SetInt("Opponents", 2147483647);
    KeyValueStore::SetInt("Laps", -4);
    KeyValueStore::SetString("PlayerName", "  Bad\xff\xfe\x1b[2J  ");
    RaceManager& race = TrackScene();
    EXPECT_EQ(race.totalRacers, GameData::maxOpponents + 1);
    EXPECT_EQ(race.totalLaps, 1);
    // Outer spaces, the two bytes that are not valid UTF-8 and the escape character are removed;
    // the printable "[2J" after the escape stays.
    EXPECT_EQ(race.playerName, "Bad[2J");
    EXPECT_EQ(log.Count("The saved \"Opponents\" (2147483647) is outside 0 .. 9; using the nearest allowed value."), 1);

    // Loading and then adding 300 must stop at currencyCap both in memory and in the store, as a
    // plain int sum would overflow here.
    KeyValueStore::SetInt("Currency", 2147483647);
    PlayerData::LoadCurrency();
    PlayerData::AddCurrency(300);  // a win
    EXPECT_EQ(KeyValueStore::GetInt("Currency"), GameData::currencyCap);
    EXPECT_EQ(PlayerData::currency, GameData::currencyCap);
}

// Names are matched whole and with their case: "circuit" and "medium" change nothing, and neither
// do "Custom" and "Sprint". A name that does not match leaves the scene's Hard and Drift in place.
TEST_F(SavedState, OnlyExactNamesChangeDifficultyAndRaceType) {
    struct Case {
        std::string difficulty, raceType;
        Difficulty expectedDifficulty;
        RaceManager::RaceType expectedType;
    };
    for (const Case& c : {Case{"Easy", "Circuit", Difficulty::Easy, RaceManager::RaceType::Circuit},
                          Case{"Custom", "circuit", Difficulty::Hard, RaceManager::RaceType::Drift},
                          Case{"medium", "Sprint", Difficulty::Hard, RaceManager::RaceType::Drift},
                          Case{"Hard", "LapKnockout", Difficulty::Hard, RaceManager::RaceType::LapKnockout}}) {
        SCOPED_TRACE(c.difficulty + " / " + c.raceType);
        engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
        // Lines logged for the row before would otherwise satisfy or break the log checks below.
        log.Clear();
        KeyValueStore::SetString("AiDifficulty", c.difficulty);
        KeyValueStore::SetString("RaceType", c.raceType);
        RaceManager& race = TrackScene([](RaceManager& r) { r.aiDifficulty = Difficulty::Hard; });
        EXPECT_EQ(race.aiDifficulty, c.expectedDifficulty);
        EXPECT_EQ(race._raceType, c.expectedType);
        // Drift is the scene's own type and no row stores it, so any other expected type means
        // that the stored one was taken.
        const bool typeLoaded = c.expectedType != RaceManager::RaceType::Drift;
        EXPECT_EQ(log.Contains("Loading Race Type : " + c.raceType), typeLoaded);
        // An unknown name is passed over silently; this message belongs to an empty one.
        EXPECT_FALSE(log.Contains("Race type was not loaded"));
    }
}

// Both keys exist but hold empty text. The race type is reported as not loaded, the name is
// skipped without a message, and both settings keep their scene values.
TEST_F(SavedState, AnEmptyRaceTypeOrNameIsReportedOrSkipped) {
    KeyValueStore::SetString("RaceType", "");
    KeyValueStore::SetString("PlayerName", "");
    RaceManager& race = TrackScene();
    EXPECT_EQ(log.Count("Race type was not loaded"), 1);
    EXPECT_EQ(race._raceType, RaceManager::RaceType::Drift);
    EXPECT_EQ(race.playerName, "You");
    EXPECT_FALSE(log.Contains("Loading Player Name : "));
}

TEST_F(SavedState, AVehicleIndexOutsideTheTracksListKeepsTheScenesVehicle) {
    KeyValueStore::SetString("PlayerVehicle", "Brontal_7");
    // The list has three entries, so 0 to 2 are valid. An index past the end must be caught before
    // the list is read, and the race goes on with the scene's own vehicle.
    Trelvik::MenuManager::vehicleIndex = 7;
    RaceManager& race = TrackScene();
    EXPECT_EQ(race.playerCar.get(), playerTemplate);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "No player vehicle 7 in this track's vehicle list (3 entries); racing the track's own "
                             "vehicle."));
    engine.RunFrames(1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->name(), "PlayerCar");
}

// Without a loader the stored 9 laps are ignored and the race keeps its 3, even though it asks for
// preferences.
TEST_F(SavedState, ATrackWithoutALoaderWarnsAndRacesAsAuthored) {
    KeyValueStore::SetInt("Laps", 9);
    RaceManager& race = BuildRace([](RaceManager& r) { r.loadRacePreferences = true; });
    EXPECT_EQ(log.Count("Add a DataLoader component to your scene to load race preferences!"), 1);
    EXPECT_EQ(race.totalLaps, 3);
}

}  // namespace
}  // namespace racetest
