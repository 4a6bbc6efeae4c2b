/*
 * Reads the career's JSON text into CareerLevel records and checks each field on the way, so that
 * a level handed on has passed its checks. Parse walks the "levels" array in order and ReadLevel
 * fills one record from each entry; the first bad field ends the whole read with an error that
 * says where it is. LoadFile only adds the reading of the file in front of Parse. Shipped keeps
 * one loaded table for the run, and MenuTracks copies the menu half of each record out of it.
 */
#include "content/LevelTable.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "content/ContentError.h"
#include "content/JsonField.h"
#include "content/TrackDesign.h"
#include "engine/core/Resources.h"
#include "game/state/GameData.h"

namespace content {

namespace {

using Trelvik::MenuTrack;
using Trelvik::RaceManager;

// In seconds: a mission lasts between half a minute and half an hour.
constexpr int kShortestMission = 30;
constexpr int kLongestMission = 1800;
constexpr int kMaxMissionTarget = 50;
constexpr int kMaxDriftPoints = 10000000;

// OneOf gives the position of the matching name, so the cast holds only while RaceTypeNames lists
// the names in the order of the enum.
RaceManager::RaceType ReadRaceType(const JsonField& f) {
    return static_cast<RaceManager::RaceType>(f.OneOf(RaceManager::RaceTypeNames()));
}

// A drift race names the points of its three medals, each fewer than the one above; no other race has them.
void ReadDriftMedals(const JsonField& f, CareerLevel& level) {
    // The race type is taken from level.menu, so ReadLevel has to set it before it calls here.
    const std::optional<JsonField> medals = f.Optional("driftMedals");
    if (level.menu.raceType != RaceManager::RaceType::Drift) {
        if (medals) medals->Fail("no drift medals on a race that is not a drift race (raceType \"Drift\")");
        return;
    }
    // Asked for again with Require, so that a drift race without medals is reported as a missing
    // field.
    const JsonField m = f.Require("driftMedals");
    m.ExpectObject();
    m.AllowOnly({"gold", "silver", "bronze"});
    // Bronze is read first because each higher medal is compared with the one below it. With
    // bronze at 500, a silver of 500 is refused and 501 is accepted.
    level.bronzeDriftPoints = m.Require("bronze").Integer(1, kMaxDriftPoints);
    const JsonField silver = m.Require("silver");
    level.silverDriftPoints = silver.Integer(1, kMaxDriftPoints);
    if (level.silverDriftPoints <= level.bronzeDriftPoints)
        silver.Fail("more points than bronze (" + std::to_string(level.bronzeDriftPoints) + "), got " +
                    std::to_string(level.silverDriftPoints));
    const JsonField gold = m.Require("gold");
    level.goldDriftPoints = gold.Integer(1, kMaxDriftPoints);
    if (level.goldDriftPoints <= level.silverDriftPoints)
        gold.Fail("more points than silver (" + std::to_string(level.silverDriftPoints) + "), got " +
                  std::to_string(level.goldDriftPoints));
}

CareerLevel ReadLevel(const JsonField& f, const std::vector<std::string>& tracks) {
    f.ExpectObject();
    // An unknown key is an error, so a misspelt optional field is reported instead of being
    // silently ignored.
    f.AllowOnly({"name", "track", "trackLength", "raceType", "difficulty", "laps", "opponents", "reward", "gameType",
                 "sky", "missionTarget", "timeLimit", "driftMedals"});
    CareerLevel level;
    MenuTrack& m = level.menu;
    const JsonField name = f.Require("name");
    m.name = name.String();
    if (m.name.empty() || m.name.size() > 40) name.Fail("a name of 1 to 40 characters, got \"" + m.name + "\"");

    const JsonField track = f.Require("track");
    m.sceneName = track.String();
    // Handled apart from an unknown id, because the list of known tracks in the message below
    // would be empty.
    if (tracks.empty()) track.Fail("a track design from tracks/ (the folder has none), got \"" + m.sceneName + "\"");
    if (std::find(tracks.begin(), tracks.end(), m.sceneName) == tracks.end()) {
        std::string known;
        for (const std::string& t : tracks) known += (known.empty() ? "" : ", ") + t;
        track.Fail("one of the track designs (" + known + "), got \"" + m.sceneName + "\"");
    }
    if (auto length = f.Optional("trackLength")) m.trackLength = length->String();

    // Has to be set before ReadDriftMedals runs, which decides by it whether medals are needed or
    // forbidden.
    m.raceType = ReadRaceType(f.Require("raceType"));
    // The menu never hands over a custom difficulty.
    m.aiDifficulty = static_cast<Trelvik::OpponentControl::AiDifficulty>(
        f.Require("difficulty").OneOf({"Easy", "Medium", "Hard"}) + 1);
    m.laps = f.Require("laps").Integer(1, LevelTable::kMaxLaps);
    m.aiCount = f.Require("opponents").Integer(0, LevelTable::kMaxOpponents);
    m.price = f.Require("reward").Integer(1, LevelTable::kMaxReward);

    // The position in this list picks the game type, so exactly one of the three flags below
    // becomes true. Reordering the names means changing the three comparisons too.
    const int game = f.Require("gameType").OneOf({GameData::raceType, GameData::checkPointType, GameData::flagType});
    m.raceTypeGame = game == 0;
    m.checkPointTypeGame = game == 1;
    m.collectFlag = game == 2;
    // The position in the list is the stored value, so the order must match the numbers beside
    // CareerLevel::sky.
    level.sky = f.Require("sky").OneOf({"noon", "dusk", "overcast"});
    ReadDriftMedals(f, level);

    const std::optional<JsonField> target = f.Optional("missionTarget");
    const std::optional<JsonField> limit = f.Optional("timeLimit");
    // An ordinary race leaves here with target and time limit still zero. A mission goes on and
    // must name both.
    if (m.raceTypeGame) {
        if (target) target->Fail("no mission target on an ordinary race (gameType \"raceType\")");
        if (limit) limit->Fail("no time limit on an ordinary race (gameType \"raceType\")");
        return level;
    }
    level.missionTarget = f.Require("missionTarget").Integer(1, kMaxMissionTarget);
    level.timeLimitSeconds = f.Require("timeLimit").Integer(kShortestMission, kLongestMission);
    return level;
}

}  // namespace

std::vector<CareerLevel> LevelTable::Parse(const std::string& text, const std::string& file,
                                           const std::vector<std::string>& tracks) {
    const nlohmann::json json = JsonField::ParseText(file, text);
    const JsonField root(file, json, "");
    root.ExpectObject();
    root.AllowOnly({"levels"});
    const JsonField list = root.Require("levels");
    // An empty list is refused as well, so a parsed career has at least one level.
    const size_t count = list.ArraySize(1, kMaxLevels);
    std::vector<CareerLevel> levels;
    levels.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        // Messages name the level by its number, as the level pages show it.
        const JsonField entry(file, list.value()[k], "level " + std::to_string(k + 1));
        levels.push_back(ReadLevel(entry, tracks));
    }
    return levels;
}

std::vector<CareerLevel> LevelTable::LoadFile(const std::filesystem::path& path, const std::string& file,
                                              const std::vector<std::string>& tracks) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(file, "", "a readable level table");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file, tracks);
}

// Loaded on the first call. If loading throws, the static stays uninitialised and the next call
// tries again.
const std::vector<CareerLevel>& LevelTable::Shipped() {
    static const std::vector<CareerLevel> levels =
        LoadFile(engine::Resources::AssetPath("levels.json"), "levels.json", TrackDesign::ShippedTracks());
    return levels;
}

// Returns copies, so a caller may fill in or change entries without touching the shared table.
std::vector<MenuTrack> LevelTable::MenuTracks() {
    std::vector<MenuTrack> menu;
    for (const CareerLevel& level : Shipped()) menu.push_back(level.menu);
    return menu;
}

}  // namespace content
