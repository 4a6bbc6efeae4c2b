#pragma once
// MenuManager: the menu scene's state machine. Its statics carry the chosen level and vehicle into the race
// scene and back; they live in memory for the whole run and are not stored.
#include <cstdint>

#include "engine/core/Component.h"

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
};

}  // namespace Trelvik
