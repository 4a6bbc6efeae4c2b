#pragma once
// WheelHit: where a wheel touches the ground this step and how its tyre is slipping there.
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;

struct WheelHit {
    Vector3 point{0, 0, 0};        // contact point on the ground
    Vector3 normal{0, 0, 0};       // ground normal there; zero while the wheel is in the air
    Vector3 forwardDir{0, 0, 0};   // rolling direction along the ground
    Vector3 sidewaysDir{0, 0, 0};  // across the tyre along the ground, to the wheel's right
    float force = 0;               // suspension force pressing the tyre down, newtons
    float forwardSlip = 0;         // see WheelCollider: ~0.4 is a spinning or locked wheel
    float sidewaysSlip = 0;        // see WheelCollider: ~0.35 is a slide
    Ref<Collider> collider;        // what the wheel stands on
};

}  // namespace engine
