#pragma once
// ChaseCameraOffsets: where the chase camera sits behind this vehicle, from the vehicle's data. A tall truck
// wants the camera higher and further back than a low coupe, so the road ahead stays in view over its roof. The
// player camera takes these when it finds the vehicle; a vehicle without them keeps the camera's own values.
#include "engine/core/Component.h"

namespace Trelvik {

class ChaseCameraOffsets : public engine::Behaviour {
    BR_COMPONENT(ChaseCameraOffsets)
public:
    float distance = 5.0f;      // behind the vehicle at rest
    float height = 1.5f;        // above it
    float lookAtHeight = 0.5f;  // of the point looked at, above the vehicle
    float lookAhead = 0.0f;     // how far ahead of the vehicle that point is, in metres
    float turnLead = 0.0f;      // seconds of turning the view swings ahead into a turn
};

}  // namespace Trelvik
