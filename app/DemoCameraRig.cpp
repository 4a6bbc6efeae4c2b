#include "app/DemoCameraRig.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace app {

void DemoCameraRig::LateUpdate() {
    angle += degreesPerSecond * engine::Time::deltaTime();
    const float a = glm::radians(angle);
    const float bob = 1.0f + 0.15f * std::sin(a * 2.0f);
    // Standing at `angle` round the target means looking back at it from the opposite side.
    const engine::Vector3 offset(-std::sin(a) * radius, height * bob, -std::cos(a) * radius);
    transform().SetPosition(target + offset);
    transform().LookAt(target);
}

}  // namespace app
