#include "game/menu/MenuManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/GameData.h"

namespace Trelvik {

void MenuManager::Awake() {
    mee = this;
}

void MenuManager::OnDestroy() {
    if (mee.get() == this) mee.reset();
}

void MenuManager::CheckGameType() {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= menuTracks.size()) return;
    menuTracks[static_cast<size_t>(trackIndex)].WriteGameType();
}

void MenuManager::GoToGarage() {
    using engine::KeyValueStore;
    KeyValueStore::SetInt(GameData::selectedVehicleKey, vehicleIndex);
    KeyValueStore::SetString(GameData::playerVehicleKey, GameData::VehicleResourceName(vehicleIndex));
    KeyValueStore::SetInt(GameData::mVehicleIndexKey, vehicleIndex);
    const int level = CurrentLevel - 1;
    if (level < 0 || static_cast<size_t>(level) >= menuTracks.size()) {
        engine::Log::Error("There is no level " + std::to_string(CurrentLevel) + " in the level table.");
        return;
    }
    sceneLoading = engine::Engine::Current().scenes().LoadSceneAsync(menuTracks[static_cast<size_t>(level)].sceneName);
}

}  // namespace Trelvik
