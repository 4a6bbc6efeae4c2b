/*
 * Advances a yaw by elapsed time and places the object around its target from it.
 */
#include "game/presentation/OrbitAroundCamera.h"

#include "engine/core/Quat.h"
#include "engine/core/Time.h"

namespace Trelvik {

void OrbitAroundCamera::LateUpdate() {
    const engine::Transform* centre = target.get();
    if (!centre) return;
    x += rotateSpeed * engine::Time::unscaledDeltaTime();
    const engine::Quaternion rotation = engine::Quat::Euler(0.0f, x, 0.0f);
    const engine::Vector3 position = centre->position() + rotation * engine::Vector3(0.0f, height, -distance);
    transform().SetPositionAndRotation(position, rotation);
    // Replaces the level rotation just set, tilting the view to the centre when height is not
    // zero.
    transform().LookAt(centre->position());
}

}  // namespace Trelvik
