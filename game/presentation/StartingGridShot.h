#pragma once
// StartingGridShot: on the starting-grid camera. Once the player's car (the "Player"-tagged vehicle unless a
// target is set) stands on the grid, the camera frames it from behind and above, looking over it at the field
// ahead: the car nearest the lens is the player's own, wherever on the grid it starts. It keeps that pose while
// the camera is on; the cars stand still until "GO!".
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Trelvik {

class StartingGridShot : public engine::Behaviour {
    BR_COMPONENT(StartingGridShot)
public:
    engine::Ref<engine::Transform> target;
    // Where the camera stands and what it looks at, in the car's own axes (metres; +z ahead).
    // A little to the right, so the car stands left of the middle: clear of the countdown above it and of the
    // on-screen pedals at the bottom right.
    // Close enough that the car on the next slot back stays out of the picture, beside the camera.
    engine::Vector3 offset{1.2f, 3.4f, -8.0f};
    engine::Vector3 lookAt{1.2f, 0.5f, 10.0f};

    void Start() override;
    void LateUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override {
        remap(target);
        remap(camera_);
    }

private:
    engine::Ref<engine::Camera> camera_;
};

}  // namespace Trelvik
