#pragma once
// OrbitAroundCamera: circles its target at a fixed distance and height, always looking at it. It turns on real
// time, so it keeps circling while the game is paused or frozen.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class OrbitAroundCamera : public engine::Behaviour {
    BR_COMPONENT(OrbitAroundCamera)
public:
    engine::Ref<engine::Transform> target;
    float distance = 7.0f;
    float height = 1.0f;
    float rotateSpeed = 5.0f;  // degrees per second
    float x = 0.0f;            // current yaw round the target

    void LateUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override { remap(target); }
};

}  // namespace Trelvik
