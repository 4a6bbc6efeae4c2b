#pragma once
// DriftPointController: scores the player's drifts in a drift race.
#include "engine/core/Component.h"

namespace Trelvik {

class DriftPointController : public engine::Behaviour {
    BR_COMPONENT(DriftPointController)
public:
    // Written every frame by the car: its rear wheels are sliding sideways.
    bool drifting = false;
};

}  // namespace Trelvik
