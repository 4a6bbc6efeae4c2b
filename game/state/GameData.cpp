/*
 * Builds the store keys that depend on a level, vehicle or scene, and reads saved numbers so that
 * callers get them within a given range. ReadInt and ReadFloat share one warning helper, which
 * remembers the keys it has already reported. Clamping changes only the returned value: the store
 * keeps what it held, so the same correction happens on every read.
 */
#include "game/state/GameData.h"

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {
std::string Join(std::string_view prefix, std::string_view suffix) {
    std::string key(prefix);
    key += suffix;
    return key;
}
}  // namespace

// The index is appended without padding, so level 7 gives the prefix followed by "7".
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

namespace {

// Each out-of-range key is named once a run: the value is clamped every time it is read.
void WarnOutOfRange(std::string_view key, const std::string& value, const std::string& lo, const std::string& hi) {
    static std::set<std::string, std::less<>> warned;
    // emplace reports false in second when the key is already in the set, which ends repeat calls
    // before anything is logged.
    if (!warned.emplace(key).second) return;
    engine::Log::Warning("The saved \"" + std::string(key) + "\" (" + value + ") is outside " + lo + " .. " + hi +
                         "; using the nearest allowed value.");
}

}  // namespace

// Both bounds are allowed values. With lo 1 and hi 5, a stored 0 returns 1 and a stored 9 returns
// 5.
int GameData::ReadInt(std::string_view key, int def, int lo, int hi) {
    const int value = engine::KeyValueStore::GetInt(key, def);
    if (value >= lo && value <= hi) return value;
    WarnOutOfRange(key, std::to_string(value), std::to_string(lo), std::to_string(hi));
    return value < lo ? lo : hi;
}

int GameData::UnlockedLevels() {
    // At least one level counts as unlocked, even if the save holds 0.
    return ReadInt(unlockedLevelsKey, 1, 1, 1 << 20);
}

float GameData::ReadFloat(std::string_view key, float def, float lo, float hi) {
    const float value = engine::KeyValueStore::GetFloat(key, def);
    if (value >= lo && value <= hi) return value;
    WarnOutOfRange(key, std::to_string(value), std::to_string(lo), std::to_string(hi));
    // NaN compares false both ways: it reads as the default.
    if (std::isnan(value)) return def;
    return value < lo ? lo : hi;
}
