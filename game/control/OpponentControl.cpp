#include "game/control/OpponentControl.h"

#include "engine/core/Random.h"

namespace Trelvik {

std::string_view OpponentControl::AiDifficultyName(AiDifficulty value) {
    switch (value) {
        case AiDifficulty::Custom: return "Custom";
        case AiDifficulty::Easy: return "Easy";
        case AiDifficulty::Meduim: return "Meduim";
        case AiDifficulty::Hard: return "Hard";
    }
    return "Custom";
}

void OpponentControl::Awake() { mee = this; }

void OpponentControl::OnDestroy() {
    if (mee.get() == this) mee.reset();
}

void OpponentControl::SetDifficulty(AiDifficulty newDifficulty) {
    using engine::Random;
    switch (newDifficulty) {
        case AiDifficulty::Custom:
            return;
        case AiDifficulty::Easy:
            accelerationSensitivity = 0.5f;
            brakeSensitivity = 0.5f;
            accelerationWander = Random::Range(0.5f, 0.75f);
            nitroProbability = Random::Range(0.0f, 0.25f);
            break;
        case AiDifficulty::Meduim:
            accelerationSensitivity = 0.8f;
            brakeSensitivity = 0.8f;
            accelerationWander = Random::Range(0.1f, 0.25f);
            nitroProbability = Random::Range(0.25f, 0.75f);
            break;
        case AiDifficulty::Hard:
            accelerationSensitivity = 1.0f;
            brakeSensitivity = 1.0f;
            accelerationWander = 0.0f;
            nitroProbability = Random::Range(0.5f, 1.0f);
            break;
    }
    difficulty = newDifficulty;
}

}  // namespace Trelvik
