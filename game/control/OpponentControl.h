#pragma once
// OpponentControl: the computer driver. It steers for the look-ahead point on the route and writes the same
// driver inputs as the player does. Its difficulty shapes how hard it reacts to speed errors, how much it
// varies its throttle and how often it burns nitro.
#include <string_view>

#include "engine/core/Component.h"

namespace Trelvik {

class OpponentControl : public engine::Behaviour {
    BR_COMPONENT(OpponentControl)
public:
    // "Meduim" is the stored spelling of the middle difficulty.
    enum class AiDifficulty { Custom = 0, Easy = 1, Meduim = 2, Hard = 3 };
    enum class AiState { FollowingPath = 0, Overtaking = 1 };

    static std::string_view AiDifficultyName(AiDifficulty difficulty);

    AiDifficulty difficulty = AiDifficulty::Meduim;
    AiState aiState = AiState::FollowingPath;

    float accelerationSensitivity = 1.0f;
    float accelerationWander = 0.1f;
    float accelerationFluctationRate = 0.5f;
    float brakeSensitivity = 1.0f;
    float nitroProbability = 0.5f;

    // The most recently created computer driver.
    static inline engine::Ref<OpponentControl> mee;

    void Awake() override;
    void OnDestroy() override;

    // Applies a difficulty preset; Custom keeps the vehicle's own tuning (and its difficulty).
    void SetDifficulty(AiDifficulty newDifficulty);
};

}  // namespace Trelvik
