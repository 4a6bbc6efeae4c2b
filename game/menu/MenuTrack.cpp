/*
 * Copies one level's race setup and game type into the key-value store, with enum settings stored
 * as names rather than numbers.
 */
#include "game/menu/MenuTrack.h"

#include <iterator>

#include "engine/store/KeyValueStore.h"
#include "game/state/GameData.h"

namespace Trelvik {

namespace {
// Indexed by the numeric value of AiDifficulty, so the order must match that enum.
constexpr const char* kDifficultyNames[] = {"Custom", "Easy", "Medium", "Hard"};
}

std::string_view MenuTrack::DifficultyName(OpponentControl::AiDifficulty difficulty) {
    const auto index = static_cast<size_t>(difficulty);
    // A value past the table's four entries, such as 4, falls back to "Custom".
    return index < std::size(kDifficultyNames) ? kDifficultyNames[index] : kDifficultyNames[0];
}

void MenuTrack::WriteRaceSettings() const {
    using engine::KeyValueStore;
    // All four keys are rewritten together, so nothing from a previously written level remains in
    // them.
    KeyValueStore::SetString(GameData::raceTypeKey, RaceManager::RaceTypeName(raceType));
    KeyValueStore::SetString(GameData::aiDifficultyKey, DifficultyName(aiDifficulty));
    KeyValueStore::SetInt(GameData::opponentsKey, aiCount);
    KeyValueStore::SetInt(GameData::lapsKey, laps);
}

void MenuTrack::WriteGameType() const {
    using engine::KeyValueStore;
    // Order matters: with raceTypeGame and collectFlag both set, flagType replaces the raceType
    // written first.
    if (raceTypeGame) KeyValueStore::SetString(GameData::gameType, GameData::raceType);
    if (checkPointTypeGame) KeyValueStore::SetString(GameData::gameType, GameData::checkPointType);
    if (collectFlag) KeyValueStore::SetString(GameData::gameType, GameData::flagType);
}

}  // namespace Trelvik
