#pragma once
// DriftPointController: scores the player's drifts in a drift race.
#include "engine/core/Component.h"

namespace Trelvik {

class DriftPointController : public engine::Behaviour {
    BR_COMPONENT(DriftPointController)
public:
    // Written every frame by the car: its rear wheels are sliding sideways.
    bool drifting = false;

    // The scores the race display and the results read.
    int driftMultiplier = 1;          // of the drift in progress
    float totalDriftPoints = 0.0f;    // banked points of the race
    float currentDriftPoints = 0.0f;  // unmultiplied points of the drift in progress
    float bestDrift = 0.0f;           // highest banked drift score
    float longestDrift = 0.0f;        // longest banked drift, seconds
};

}  // namespace Trelvik
