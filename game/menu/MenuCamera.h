#pragma once
// MenuCamera: the menu's orbiting camera. The secondary mouse button held (or one finger on a touch screen)
// swings it round its target, the wheel zooms; yaw, pitch and distance ease towards their goals, the pitch kept
// within its limits. Interface areas that should not orbit the camera call MouseOverRectTransform as the pointer
// enters (false) and leaves (true) them.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/input/Touch.h"

namespace Trelvik {

class MenuCamera : public engine::Behaviour {
    BR_COMPONENT(MenuCamera)
public:
    // Circled point; without it the camera stays where it is.
    engine::Ref<engine::Transform> target;
    // Distance change per unit of scroll wheel.
    float zoomMultiplier = 8.0f;
    float xSpeed = 120.0f, ySpeed = 120.0f;
    // Pitch limits, degrees.
    float yMinLimit = -20.0f, yMaxLimit = 80.0f;
    float distanceMin = 0.5f, distanceMax = 15.0f;
    // Zoom goal.
    float newDistance = 0.0f;
    // The orbit gesture is held this frame.
    bool orbit = false;
    // Orbit by one finger instead of the mouse (set on the first frame: on a touch screen).
    bool allowTouchOrbit = true;
    engine::Touch touch;
    // False while the pointer is over an interface area that blocks orbiting.
    bool canOrbit = true;
    float distance = 5.0f;
    // Current yaw and pitch, degrees, and their goals.
    float x = 0.0f, y = 0.0f;
    float velX = -4.0f, velY = 18.0f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override { remap(target); }

    void MouseOverRectTransform(bool isOver) { canOrbit = isOver; }
    void SetValues(float xVal, float yVal) {
        velX = xVal;
        velY = yVal;
    }
    // Brings the angle within one turn either way, then within [min, max].
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace Trelvik
