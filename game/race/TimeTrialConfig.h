#pragma once
// TimeTrialConfig: added to the player's car in a time trial. The car rolls up to the start line (driving itself
// when auto drive is on) and the clocks start as it crosses it — a flying start — and the player takes over.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Trelvik {

class TimeTrialConfig : public engine::Behaviour {
    BR_COMPONENT(TimeTrialConfig)
public:
    // The start has been taken: the line starts the race once only.
    bool runningRoutine = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Starts the clocks at the line and hands the car to the player; then the controller removes itself.
    engine::Routine FlyingStart();
};

}  // namespace Trelvik
