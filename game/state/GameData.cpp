#include "game/state/GameData.h"

#include "engine/store/KeyValueStore.h"

namespace {
std::string Join(std::string_view prefix, std::string_view suffix) {
    std::string key(prefix);
    key += suffix;
    return key;
}
}  // namespace

std::string GameData::LevelOpenKey(int levelIndex) {
    return Join(levelOpenKeyPrefix, std::to_string(levelIndex));
}

std::string GameData::VehicleResourceName(int vehicleIndex) {
    return Join(vehicleResourcePrefix, std::to_string(vehicleIndex));
}

std::string GameData::BestTimeKey(std::string_view sceneName) {
    return Join(bestTimeKeyPrefix, sceneName);
}

std::string GameData::BestTimeFloatKey(std::string_view sceneName) {
    return Join(bestTimeFloatKeyPrefix, sceneName);
}

int GameData::GetMusicKey() {
    return engine::KeyValueStore::GetInt(musicKey);
}

int GameData::GetSoundKey() {
    return engine::KeyValueStore::GetInt(soundKey);
}

std::string GameData::BodyColorKey(std::string_view resourceName) {
    return Join(bodyColorKeyPrefix, resourceName);
}
