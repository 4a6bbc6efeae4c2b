#pragma once
// ChildCameraPosition: marks an object inside a vehicle as a camera mount (bonnet, cockpit, ...) for the player
// camera's view cycle, and says how the camera uses it there.
#include "engine/core/Component.h"
#include "game/presentation/PlayerCamera.h"

namespace Trelvik {

class ChildCameraPosition : public engine::Behaviour {
    BR_COMPONENT(ChildCameraPosition)
public:
    PlayerCamera::CameraMode mode = PlayerCamera::CameraMode::Fixed;
};

}  // namespace Trelvik
