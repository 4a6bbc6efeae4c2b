#pragma once
// ReplayManager: records every racer from "GO!" to the end of the race, once per physics step, and plays the
// race back afterwards.
#include <vector>

#include "engine/core/Component.h"

namespace Trelvik {

class Statistics;

class ReplayManager : public engine::Behaviour {
    BR_COMPONENT(ReplayManager)
public:
    enum class ReplayState { Recording = 0, Playing = 1, NONE = 2 };

    ReplayState replayState = ReplayState::NONE;
    int CurrentFrame = 0;
    int TotalFrames = 0;
    float ReplayPercent = 0.0f;
    int PlaybackSpeed = 1;

    static inline engine::Ref<ReplayManager> instance;

    void Awake() override;
    void OnDestroy() override;

    // Binds one recording slot per racer and starts recording.
    void GetRacersAndStartRecording(const std::vector<Statistics*>& allRacers);
};

}  // namespace Trelvik
