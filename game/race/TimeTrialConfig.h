#pragma once
// TimeTrialConfig: added to the player's car in a time trial. The car rolls up to the start line (driving itself
// when auto drive is on) and the clocks start as it crosses it: a flying start.
#include "engine/core/Component.h"

namespace Trelvik {

class TimeTrialConfig : public engine::Behaviour {
    BR_COMPONENT(TimeTrialConfig)
public:
    bool runningRoutine = false;
};

}  // namespace Trelvik
