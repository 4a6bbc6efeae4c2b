#pragma once
// MenuManager: the menu scene's state machine. Its statics carry the chosen level and vehicle into the race
// scene and back; they live in memory for the whole run and are not stored.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menu/MenuTrack.h"

namespace engine {
struct AsyncOperation;
}

namespace Trelvik {

class MenuManager : public engine::Behaviour {
    BR_COMPONENT(MenuManager)
public:
    // The chosen career level (1-based) and its reward.
    static inline std::int32_t CurrentLevel = 1;
    static inline std::int32_t CurrentLevelReward = 1;
    // Index of the vehicle on show in the garage.
    static inline std::int32_t vehicleIndex = 0;
    // Set by the race screens that send the player back to the garage.
    static inline bool ComingForUpgrade = false;
    static inline engine::Ref<MenuManager> mee;

    // The career, in order: level n is entry n - 1.
    std::vector<MenuTrack> menuTracks;
    // The level the details panel shows (0-based).
    int trackIndex = 0;
    // The race scene being loaded, for the loading bar.
    std::shared_ptr<engine::AsyncOperation> sceneLoading;

    void Awake() override;
    void OnDestroy() override;

    // Writes the game type of the level at trackIndex.
    void CheckGameType();
    // Hands the chosen vehicle to the race and loads the chosen level's race scene.
    void GoToGarage();
};

}  // namespace Trelvik
