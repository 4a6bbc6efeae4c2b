#pragma once
// MenuTrack: one career level as the level pages and the garage show it — its layout's race scene, race type,
// opponents, laps, game type and the currency amount that is both its reward and its price while locked.
// The level table is MenuManager::menuTracks; level n (counted from 1) is entry n - 1.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"
#include "game/control/OpponentControl.h"
#include "game/race/RaceManager.h"

namespace Trelvik {

struct MenuTrack {
    std::string name;
    std::string trackLength;  // display only
    // The race scene of the level, also the suffix of its best-lap keys.
    std::string sceneName;
    std::shared_ptr<engine::Sprite> image;
    RaceManager::RaceType raceType = RaceManager::RaceType::Circuit;
    OpponentControl::AiDifficulty aiDifficulty = OpponentControl::AiDifficulty::Meduim;
    int laps = 3;
    int aiCount = 4;
    int price = 0;
    bool unlocked = false;
    // Game-type flags: exactly one is expected per level.
    bool raceTypeGame = false;
    bool checkPointTypeGame = false;
    bool collectFlag = false;

    // Writes the level's game type under "gameType": the flags are tried in the order ordinary race, checkpoint
    // mission, flag mission and each one set overwrites the last, so with several set the flag mission wins; with
    // none set the stored value stays.
    void WriteGameType() const;
    // Writes what the race reads of the level: "RaceType", "AiDifficulty", "Opponents" and "Laps".
    void WriteRaceSettings() const;
    // "Custom", "Easy", "Medium" or "Hard": what the race reads under "AiDifficulty", and what the menu shows.
    static std::string_view DifficultyName(OpponentControl::AiDifficulty difficulty);
};

}  // namespace Trelvik
