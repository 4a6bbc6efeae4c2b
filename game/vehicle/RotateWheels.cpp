/*
 * Scales the turn by frame time: a 0.02 s frame gives 26 degrees.
 */
#include "game/vehicle/RotateWheels.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Trelvik {

void RotateWheels::Update() {
    transform().Rotate(engine::Vector3(kDegreesPerSecond * engine::Time::deltaTime(), 0.0f, 0.0f));
}

}  // namespace Trelvik
