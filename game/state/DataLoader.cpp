/*
 * Copies the stored menu choices into the race manager, one setting per helper. A helper whose key
 * is missing returns early and leaves the race manager's field as it was. Numbers out of range are
 * clamped and still used, while names that turn out empty or unknown are dropped. The helpers
 * write separate fields, so none relies on another having run.
 */
#include "game/state/DataLoader.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/menu/MenuManager.h"
#include "game/race/RaceManager.h"
#include "game/state/GameData.h"
#include "game/state/PlayerName.h"

namespace Trelvik {

using engine::KeyValueStore;
using engine::Log;

namespace {
RaceManager* Race() {
    return RaceManager::instance.get();
}

// The match is exact, including case: "easy" gives nullopt, and the caller then keeps the
// difficulty already set.
std::optional<OpponentControl::AiDifficulty> DifficultyFromName(const std::string& name) {
    using D = OpponentControl::AiDifficulty;
    // "Custom" is deliberately not here: it is the scene's own tuning and never comes from the menu.
    if (name == "Easy") return D::Easy;
    if (name == "Medium") return D::Meduim;
    if (name == "Hard") return D::Hard;
    return std::nullopt;
}
}  // namespace

// This is the one null check on the race manager. The helpers dereference Race() directly, so they
// must be reached through here.
void DataLoader::LoadRacePreferences() {
    if (!Race()) return;
    LoadPlayerVehicle();
    LoadPlayerName();
    LoadLaps();
    LoadRacers();
    LoadAiDifficulty();
    LoadRaceType();
}

void DataLoader::LoadPlayerVehicle() {
    if (!KeyValueStore::HasKey(GameData::playerVehicleKey)) return;
    Log::Info("Loading Player Vehicle : " + KeyValueStore::GetString(GameData::playerVehicleKey));
    // The menu's vehicle index picks the template; the stored name only tells which one was meant.
    const int index = MenuManager::vehicleIndex;
    // The index comes from the menu, not from this track, so it may not fit the list: with 3
    // entries, 3 and -1 are both refused, and so is an empty slot.
    if (index < 0 || index >= static_cast<int>(PlayerTrucks.size()) || !PlayerTrucks[index]) {
        Log::Warning("No player vehicle " + std::to_string(index) + " in this track's vehicle list (" +
                     std::to_string(PlayerTrucks.size()) + " entries); racing the track's own vehicle.");
        return;
    }
    Race()->playerCar = PlayerTrucks[index];
}

void DataLoader::LoadPlayerName() {
    if (!KeyValueStore::HasKey(GameData::playerNameKey)) return;
    // Whatever the save holds, the race gets a name it can draw and print.
    const std::string name = PlayerName::Clean(KeyValueStore::GetString(GameData::playerNameKey));
    // A name that Clean reduces to nothing does not replace the one the race already has.
    if (name.empty()) return;
    Log::Info("Loading Player Name : " + name);
    Race()->playerName = name;
}

void DataLoader::LoadLaps() {
    if (!KeyValueStore::HasKey(GameData::lapsKey)) return;
    // The lower bound is 1, so a stored 0 or -4 still gives a race of one lap.
    const int laps = GameData::ReadInt(GameData::lapsKey, 0, 1, GameData::maxLaps);
    Log::Info("Loading Laps : " + std::to_string(laps));
    Race()->totalLaps = laps;
}

void DataLoader::LoadRacers() {
    // The clamp applies to the opponents before the player is added: a stored -2 is raised to 0
    // and gives 1 racer, the player alone.
    if (!KeyValueStore::HasKey(GameData::opponentsKey)) return;
    // The opponents and the player.
    const int racers = GameData::ReadInt(GameData::opponentsKey, 0, 0, GameData::maxOpponents) + 1;
    Log::Info("Loading Racers : " + std::to_string(racers));
    Race()->totalRacers = racers;
}

void DataLoader::LoadAiDifficulty() {
    if (!KeyValueStore::HasKey(GameData::aiDifficultyKey)) return;
    const auto difficulty = DifficultyFromName(KeyValueStore::GetString(GameData::aiDifficultyKey));
    if (!difficulty) return;
    Race()->aiDifficulty = *difficulty;
    Log::Info("Loading AI Difficulty : " + std::string(OpponentControl::AiDifficultyName(*difficulty)));
}

void DataLoader::LoadRaceType() {
    if (!KeyValueStore::HasKey(GameData::raceTypeKey)) return;
    const std::string name = KeyValueStore::GetString(GameData::raceTypeKey);
    if (name.empty()) {
        Log::Warning("Race type was not loaded");
        return;
    }
    const auto type = RaceManager::RaceTypeFromName(name);
    // An unknown name keeps the current race type without a message; only the empty name above is
    // warned about.
    if (!type) return;
    Race()->_raceType = *type;
    Log::Info("Loading Race Type : " + name);
}

}  // namespace Trelvik
