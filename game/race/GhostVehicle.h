#pragma once
// GhostVehicle: records the player's current lap in a time trial; on a ghost copy it plays the best lap back.
#include "engine/core/Component.h"

namespace Trelvik {

class GhostVehicle : public engine::Behaviour {
    BR_COMPONENT(GhostVehicle)
public:
    // Sample the vehicle every physics step / play the samples back every physics step.
    bool record = false;
    bool play = false;
    int CurrentFrame = 0;

    // Turns this vehicle copy into a ghost: it stops recording, plays back, and drops its race record.
    void StartGhost();
};

}  // namespace Trelvik
