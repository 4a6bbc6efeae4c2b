#include "game/menu/MenuCamera.h"

#include <algorithm>

#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Trelvik {

using engine::Input;

namespace {
constexpr float kGestureScale = 0.02f;
}

float MenuCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void MenuCamera::Start() {
    canOrbit = true;
    newDistance = distance;
    velX = -4.0f;
    velY = 18.0f;
    // Where the screen takes fingers, one finger orbits; at a desk the left button stands in for a finger and
    // turns the vehicle, so the secondary button orbits.
    allowTouchOrbit = Input::touchScreenPresent();
}

void MenuCamera::Update() {
    orbit = allowTouchOrbit ? Input::touchCount() == 1 : Input::GetButton("Fire2");
}

void MenuCamera::LateUpdate() {
    const engine::Transform* centre = target.get();
    if (!centre) return;
    const float dt = engine::Time::deltaTime();
    if (canOrbit && orbit) {
        if (allowTouchOrbit) {
            touch = Input::GetTouch(0);
            if (touch.phase == engine::TouchPhase::Moved) {
                velX += touch.deltaPosition.x * xSpeed * kGestureScale;
                velY -= touch.deltaPosition.y * ySpeed * kGestureScale;
            }
        } else {
            velX += Input::GetAxis("Mouse X") * xSpeed * kGestureScale;
            velY -= Input::GetAxis("Mouse Y") * ySpeed * kGestureScale;
        }
    }
    const float k = std::clamp(dt, 0.0f, 1.0f);
    y += (velY - y) * k;
    x += (velX - x) * k;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    velY = ClampAngle(velY, yMinLimit, yMaxLimit);
    const engine::Quaternion rotation = engine::Quat::Euler(y, x, 0.0f);
    // The clamp comes before this frame's scrolling, so a fast wheel may pass a limit until the next frame.
    newDistance = std::clamp(newDistance, distanceMin, distanceMax);
    newDistance -= Input::GetAxis("Mouse ScrollWheel") * zoomMultiplier;
    distance += (newDistance - distance) * k;
    transform().SetPositionAndRotation(centre->position() + rotation * engine::Vector3(0.0f, 0.0f, -distance),
                                       rotation);
}

}  // namespace Trelvik
