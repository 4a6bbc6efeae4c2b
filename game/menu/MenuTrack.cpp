#include "game/menu/MenuTrack.h"

#include <iterator>

#include "engine/store/KeyValueStore.h"
#include "game/state/GameData.h"

namespace Trelvik {

namespace {
constexpr const char* kDifficultyNames[] = {"Custom", "Easy", "Medium", "Hard"};
}

void MenuTrack::WriteRaceSettings() const {
    using engine::KeyValueStore;
    KeyValueStore::SetString(GameData::raceTypeKey, RaceManager::RaceTypeName(raceType));
    const auto difficulty = static_cast<size_t>(aiDifficulty);
    KeyValueStore::SetString(GameData::aiDifficultyKey, difficulty < std::size(kDifficultyNames)
                                                            ? kDifficultyNames[difficulty]
                                                            : kDifficultyNames[0]);
    KeyValueStore::SetInt(GameData::opponentsKey, aiCount);
    KeyValueStore::SetInt(GameData::lapsKey, laps);
}

void MenuTrack::WriteGameType() const {
    using engine::KeyValueStore;
    if (raceTypeGame) KeyValueStore::SetString(GameData::gameType, GameData::raceType);
    if (checkPointTypeGame) KeyValueStore::SetString(GameData::gameType, GameData::checkPointType);
    if (collectFlag) KeyValueStore::SetString(GameData::gameType, GameData::flagType);
}

}  // namespace Trelvik
