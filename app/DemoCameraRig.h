#pragma once
// DemoCameraRig: the demo's camera slowly circles a point, rising and falling a little, always looking at it.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace app {

class DemoCameraRig final : public engine::Component {
    BR_COMPONENT(DemoCameraRig)
public:
    engine::Vector3 target{0, 1, 0};
    float radius = 22.0f;
    float height = 7.0f;
    float degreesPerSecond = 12.0f;
    float angle = 200.0f;  // degrees about the target, 0 = looking along +z

    void LateUpdate() override;
};

}  // namespace app
