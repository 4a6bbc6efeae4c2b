#include "game/menu/MenuTrack.h"

#include "engine/store/KeyValueStore.h"
#include "game/state/GameData.h"

namespace Trelvik {

void MenuTrack::WriteGameType() const {
    using engine::KeyValueStore;
    if (raceTypeGame) KeyValueStore::SetString(GameData::gameType, GameData::raceType);
    if (checkPointTypeGame) KeyValueStore::SetString(GameData::gameType, GameData::checkPointType);
    if (collectFlag) KeyValueStore::SetString(GameData::gameType, GameData::flagType);
}

}  // namespace Trelvik
