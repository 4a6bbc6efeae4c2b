#pragma once
// RankManager: orders all racers by race completion (or speed-trap total) and writes their positions.
#include "engine/core/Component.h"

namespace Trelvik {

class RankManager : public engine::Behaviour {
    BR_COMPONENT(RankManager)
public:
    // Racers found at the last count, and those still in the race.
    int totalRacers = 0;
    int currentRacers = 0;

    static inline engine::Ref<RankManager> instance;

    void Awake() override;
    void OnDestroy() override;

    // Recounts the racers in the scene; called after spawning and after each knockout.
    void RefreshRacerCount();
};

}  // namespace Trelvik
