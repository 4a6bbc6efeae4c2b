// The level details' race-setting adjusters on the real menu: their bounds, the difficulty by name, and that the
// race the RACE button starts runs with what was set.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "game/race/RaceManager.h"
#include "game/state/GameData.h"

namespace menutest {
namespace {

using engine::KeyValueStore;
using Trelvik::MenuTrack;
using Trelvik::RaceManager;
using Difficulty = Trelvik::OpponentControl::AiDifficulty;

class RaceSettings : public MenuFixture {
protected:
    // The level pages, showing level 1 (a two-lap Circuit against three easy opponents).
    void OpenLevelOne() {
        OpenMenu();
        Tap("Play");
        ASSERT_EQ(Menu().state, State::TrackSelect);
        ASSERT_EQ(Menu().trackIndex, 0);
    }
    const MenuTrack& Shown() { return Menu().menuTracks[0]; }
    void Step(const std::string& adjuster, int times) {
        for (int i = 0; i < std::abs(times); ++i) Tap(adjuster + (times > 0 ? "Up" : "Down"), 0.05);
    }
};

TEST_F(RaceSettings, EachAdjusterStopsAtItsEnds) {
    OpenLevelOne();
    ASSERT_EQ(Shown().raceType, RaceManager::RaceType::Circuit);
    // Seven steps up from the first race type end on the last, Drift; one more stays there.
    Step("AdjustRaceType", 6);
    EXPECT_EQ(Shown().raceType, RaceManager::RaceType::Drift);
    EXPECT_EQ(TextOf(Menu().raceType), "Drift");
    Step("AdjustRaceType", 2);
    EXPECT_EQ(Menu().raceTypeIndex, 7);
    EXPECT_EQ(Shown().raceType, RaceManager::RaceType::Drift);
    Step("AdjustRaceType", -9);
    EXPECT_EQ(Menu().raceTypeIndex, 1);
    EXPECT_EQ(Shown().raceType, RaceManager::RaceType::Circuit);

    // Laps 1 .. 1000.
    Step("AdjustLaps", -3);
    EXPECT_EQ(Shown().laps, 1);
    EXPECT_EQ(TextOf(Menu().lapCount), "1");
    Menu().menuTracks[0].laps = 999;
    Step("AdjustLaps", 2);
    EXPECT_EQ(Shown().laps, 1000);

    // Opponents 0 .. maxOpponents.
    Step("AdjustAiCount", -4);
    EXPECT_EQ(Shown().aiCount, 0);
    Menu().maxOpponents = 5;
    Step("AdjustAiCount", 7);
    EXPECT_EQ(Shown().aiCount, 5);
    EXPECT_EQ(TextOf(Menu().aiCount), "5");
}

TEST_F(RaceSettings, FourDifficultyPositionsFourDifficultiesByName) {
    OpenLevelOne();
    ASSERT_EQ(Shown().aiDifficulty, Difficulty::Easy);
    EXPECT_EQ(TextOf(Menu().aiDifficulty), "Easy");
    // From the level's own Easy, one place at a time: every position its own difficulty, Hard reachable.
    const struct {
        int step;
        Difficulty difficulty;
        const char* shown;
    } steps[] = {{1, Difficulty::Meduim, "Medium"},  {1, Difficulty::Hard, "Hard"},  {1, Difficulty::Hard, "Hard"},
                 {-1, Difficulty::Meduim, "Medium"}, {-1, Difficulty::Easy, "Easy"}, {-1, Difficulty::Custom, "Custom"},
                 {-1, Difficulty::Custom, "Custom"}};
    for (const auto& s : steps) {
        Step("AdjustAiDifficulty", s.step);
        EXPECT_EQ(Shown().aiDifficulty, s.difficulty) << s.shown;
        EXPECT_EQ(TextOf(Menu().aiDifficulty), s.shown);
    }
}

TEST_F(RaceSettings, TheRaceRunsWithWhatWasSet) {
    OpenLevelOne();
    Step("AdjustRaceType", 3);  // SpeedTrap
    Step("AdjustLaps", 2);
    Step("AdjustAiCount", 2);
    Step("AdjustAiDifficulty", 2);
    Tap("Race");
    EXPECT_EQ(KeyValueStore::GetString(GameData::raceTypeKey), "SpeedTrap");
    EXPECT_EQ(KeyValueStore::GetInt(GameData::lapsKey), 4);
    EXPECT_EQ(KeyValueStore::GetInt(GameData::opponentsKey), 5);
    EXPECT_EQ(KeyValueStore::GetString(GameData::aiDifficultyKey), "Hard");
    ASSERT_TRUE(engine.RunUntil([] { return RaceManager::instance.get() != nullptr; }, 600));
    engine.RunFrames(5);
    const RaceManager& race = *RaceManager::instance;
    EXPECT_EQ(race._raceType, RaceManager::RaceType::SpeedTrap);
    EXPECT_EQ(race.totalLaps, 4);
    EXPECT_EQ(race.totalRacers, 6);
    EXPECT_EQ(race.aiDifficulty, Difficulty::Hard);
}

TEST_F(RaceSettings, AnotherLevelStartsFromItsOwnValuesAndARestartForgetsTheSteps) {
    OpenLevelOne();
    Step("AdjustLaps", 5);
    EXPECT_EQ(Shown().laps, 7);
    Menu().trackIndex = 21;  // a Drift level against hard opponents
    Menu().UpdateUI();
    Step("AdjustRaceType", 1);
    EXPECT_EQ(Menu().menuTracks[21].raceType, RaceManager::RaceType::Drift) << "the last race type stays";
    Step("AdjustAiDifficulty", -1);
    EXPECT_EQ(TextOf(Menu().aiDifficulty), "Medium");
    OpenMenu();
    EXPECT_EQ(Menu().menuTracks[0].laps, 2);
}

}  // namespace
}  // namespace menutest
