// The career's level table: a bad entry stops with one message naming the file, the level and the field; the
// shipped career keeps its promises (twenty levels, the first five introducing the race types in order, every
// race type at least twice (drift races with their medals), missions of both kinds, difficulty and reward rising).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/ContentError.h"
#include "content/LevelTable.h"
#include "content/TrackDesign.h"

using content::CareerLevel;
using content::ContentError;
using content::LevelTable;
using Trelvik::RaceManager;
using Difficulty = Trelvik::OpponentControl::AiDifficulty;

namespace {

// The only track names Parse is told about unless a test passes its own list. Their order matters
// too: the moon_base case expects them quoted in just this sequence.
const std::vector<std::string> kTracks = {"kestrel_pass", "sunpeak_speedway"};

// Builds one level entry as JSON text. The caller's fields come last, so a field given again
// appears twice in the object, and the tests count on the later value winning: "laps": 0 after the
// built-in "laps": 2 has to be reported as "got 0". The fixed part ends in a comma, so fields must
// not be empty, and gameType has no default here.
std::string Level(const std::string& fields) {
    return R"({"name": "Test", "track": "kestrel_pass", "raceType": "Circuit", "difficulty": "Easy", "laps": 2,
              "opponents": 3, "reward": 300, "sky": "noon", )" +
           fields + "}";
}

// Wraps the entries in the file's outer object. An empty list gives {"levels": []}, which is
// well-formed JSON, so that case reaches the check on the levels field instead of failing as a
// syntax error.
std::string Table(const std::vector<std::string>& levels) {
    std::string text = R"({"levels": [)";
    for (size_t k = 0; k < levels.size(); ++k) text += (k ? "," : "") + levels[k];
    return text + "]}";
}

// Returns the ContentError's text, or an empty string when the table is accepted. Each expected
// message is non-empty, so a bad table that parses fails its comparison. Any other exception type
// passes through to the test framework.
std::string Failure(const std::string& text, const std::vector<std::string>& tracks = kTracks) {
    try {
        LevelTable::Parse(text, "levels.json", tracks);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(LevelTableReading, EntriesBecomeLevelRecords) {
    const std::vector<CareerLevel> levels = LevelTable::Parse(
        Table({Level(R"("gameType": "raceType")"),
               Level(R"("gameType": "flagType", "missionTarget": 3, "timeLimit": 240, "difficulty": "Hard")")}),
        "levels.json", kTracks);
    // Stops here on a wrong count, because the lines below index both entries.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].menu.sceneName, "kestrel_pass");
    EXPECT_EQ(levels[0].menu.laps, 2);
    EXPECT_EQ(levels[0].menu.aiCount, 3);
    EXPECT_EQ(levels[0].menu.price, 300);
    EXPECT_TRUE(levels[0].menu.raceTypeGame);
    // The entry says nothing about unlocking, so this pins the state a freshly parsed level starts
    // in.
    EXPECT_FALSE(levels[0].menu.unlocked);
    EXPECT_EQ(levels[1].menu.aiDifficulty, Difficulty::Hard);
    EXPECT_TRUE(levels[1].menu.collectFlag);
    // flagType must set collectFlag alone; the three game type flags exclude each other.
    EXPECT_FALSE(levels[1].menu.raceTypeGame || levels[1].menu.checkPointTypeGame);
    EXPECT_EQ(levels[1].missionTarget, 3);
    EXPECT_EQ(levels[1].timeLimitSeconds, 240);
    EXPECT_EQ(levels[0].goldDriftPoints, 0) << "medals are a drift race's own";

    const std::vector<CareerLevel> drift =
        LevelTable::Parse(Table({Level(R"("gameType": "raceType", "raceType": "Drift",
                        "driftMedals": {"gold": 9000, "silver": 6000, "bronze": 3000})")}),
                          "levels.json", kTracks);
    EXPECT_EQ(drift[0].goldDriftPoints, 9000);
    EXPECT_EQ(drift[0].silverDriftPoints, 6000);
    EXPECT_EQ(drift[0].bronzeDriftPoints, 3000);
}

TEST(LevelTableReading, BadFieldsNameTheFileTheLevelAndTheField) {
    // Valid by itself against kTracks. It fills the places before a bad entry, which shows that
    // levels are counted from 1, and at the end it fails only because the track list is empty.
    const std::string ok = Level(R"("gameType": "raceType")");
    struct Case {
        std::string text;
        // The start of the expected message, not all of it: a short one pins just the place, a
        // long one the wording and the value as well.
        std::string message;
    };
    const std::vector<Case> cases = {
        {Table({ok, Level(R"("gameType": "raceType", "laps": 0)")}),
         "levels.json: level 2.laps: expected a whole number from 1 to 20, got 0"},
        {Table({Level(R"("gameType": "raceType", "track": "moon_base")")}),
         "levels.json: level 1.track: expected one of the track designs (kestrel_pass, sunpeak_speedway), got "
         "\"moon_base\""},
        {Table({ok, ok, Level(R"("gameType": "raceType", "raceType": "Rally")")}), "levels.json: level 3.raceType:"},
        {Table({Level(R"("gameType": "checkPointType", "timeLimit": 120)")}), "levels.json: level 1.missionTarget:"},
        {Table({Level(R"("gameType": "raceType", "missionTarget": 4)")}),
         "levels.json: level 1.missionTarget: expected no mission target on an ordinary race"},
        {Table({Level(R"("gameType": "raceType", "oponents": 4)")}), "levels.json: level 1"},
        {Table({Level(R"("gameType": "mission")")}), "levels.json: level 1.gameType:"},
        {Table({Level(R"("gameType": "raceType", "raceType": "Drift")")}), "levels.json: level 1.driftMedals:"},
        {Table({Level(R"("gameType": "raceType", "raceType": "Drift",
                         "driftMedals": {"gold": 5000, "silver": 6000, "bronze": 3000})")}),
         "levels.json: level 1.driftMedals.gold: expected more points than silver (6000), got 5000"},
        {Table({Level(R"("gameType": "raceType", "driftMedals": {"gold": 3, "silver": 2, "bronze": 1})")}),
         "levels.json: level 1.driftMedals: expected no drift medals on a race that is not a drift race"},
        {Table({}), "levels.json: levels:"},
        {"{\"levels\": [", "levels.json: line 1"},
    };
    for (const Case& c : cases) {
        const std::string message = Failure(c.text);
        // rfind from position 0 can match only at the very start, so it gives 0 when the message
        // begins with the expected text and npos otherwise, also for the empty string of an
        // accepted table.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << "got: " << message << "\nfor: " << c.text;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // An assets folder without track designs says so, rather than listing an empty choice.
    EXPECT_EQ(Failure(Table({ok}), {}),
              "levels.json: level 1.track: expected a track design from tracks/ (the folder has none), got "
              "\"kestrel_pass\"");
}

TEST(ShippedCareer, KeepsItsShape) {
    const std::vector<CareerLevel>& levels = LevelTable::Shipped();
    // Also guards the fixed indexes and front() and back() below, which need a filled table.
    ASSERT_GE(levels.size(), 20u) << "five pages of four at least";
    // The first five introduce the race types in the order of their help texts.
    const RaceManager::RaceType intro[] = {RaceManager::RaceType::Circuit, RaceManager::RaceType::SpeedTrap,
                                           RaceManager::RaceType::Checkpoints, RaceManager::RaceType::Elimination,
                                           RaceManager::RaceType::LapKnockout};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(levels[k].menu.raceType, intro[k]) << "level " << k + 1;
        EXPECT_TRUE(levels[k].menu.raceTypeGame) << "level " << k + 1;
    }
    // Counts ordinary races only. Looking up a type that never occurred inserts a 0, so a missing
    // race type fails the minimum below with its name.
    std::map<RaceManager::RaceType, int> races;
    int checkpointMissions = 0;
    int flagMissions = 0;
    std::map<int, int> skies;
    for (size_t k = 0; k < levels.size(); ++k) {
        const Trelvik::MenuTrack& m = levels[k].menu;
        // The flags add up as 0 or 1, so a sum of 1 means exactly one game type; none or two set
        // both fail.
        EXPECT_EQ(m.raceTypeGame + m.checkPointTypeGame + m.collectFlag, 1) << "level " << k + 1;
        if (m.raceTypeGame) ++races[m.raceType];
        checkpointMissions += m.checkPointTypeGame;
        flagMissions += m.collectFlag;
        ++skies[levels[k].sky];
        // The first level has no predecessor, and k - 1 would wrap around to a huge index.
        if (k == 0) continue;
        EXPECT_GT(m.price, levels[k - 1].menu.price) << "rewards rise, level " << k + 1;
        // Equal difficulty may repeat from level to level, whereas the reward above must strictly
        // grow: 300 followed by 300 fails.
        EXPECT_GE(m.aiDifficulty, levels[k - 1].menu.aiDifficulty) << "difficulty rises, level " << k + 1;
    }
    for (RaceManager::RaceType type :
         {RaceManager::RaceType::Circuit, RaceManager::RaceType::LapKnockout, RaceManager::RaceType::TimeTrial,
          RaceManager::RaceType::SpeedTrap, RaceManager::RaceType::Checkpoints, RaceManager::RaceType::Elimination,
          RaceManager::RaceType::Drift})
        EXPECT_GE(races[type], 2) << RaceManager::RaceTypeName(type);
    EXPECT_GE(checkpointMissions, 2);
    EXPECT_GE(flagMissions, 2);
    // Exactly three distinct values, so a fourth sky fails as well as a missing one.
    EXPECT_EQ(skies.size(), 3u) << "every sky is used";
    // Together with the step-by-step check above, the two ends make the difficulty climb from Easy
    // to Hard without ever dropping back.
    EXPECT_EQ(levels.front().menu.aiDifficulty, Difficulty::Easy);
    EXPECT_EQ(levels.back().menu.aiDifficulty, Difficulty::Hard);
    EXPECT_LE(levels.front().menu.price, 500);
    EXPECT_GE(levels.back().menu.price, 3000);
}

}  // namespace
