#pragma once
// Input: what the player is doing, as the game's components ask it. Everything here was read at the start of
// the frame (frame step 1) and stays the same for the whole frame.
//
// Named axes and buttons come from the input mapping (assets/input.json, see InputMapping.h):
//   axes     "Horizontal", "Vertical" (arrows and WASD, eased; plus the left stick), "Jump" (Space),
//            "RT", "LT" (triggers 0 .. 1), "Triggers" (RT up, LT down), "LeftAnalogHorizontal",
//            "LeftAnalogVertical", "RightAnalogHorizontal", "RightAnalogVertical", "Mouse X", "Mouse Y",
//            "Mouse ScrollWheel"
//   buttons  "Jump", "Fire2" (right mouse), gamepad "A", "B", "X", "Y", "LB", "RB", "Back", "Start",
//            "LeftAnalogueClick", "RightAnalogueClick"
// A name the mapping lacks logs one error (once per name) and reads as 0 / not held.
// Gamepad button numbers for GetJoystickButton are listed in Key.h.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    static float GetAxis(std::string_view name);
    // Without easing: keys give -1, 0 or 1; sticks give the dead-zoned reading.
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // Any key, mouse button or gamepad button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // Buttons 0 .. 19 of the first gamepad; other numbers read as not held.
    static bool GetJoystickButton(int button);
    static bool GetJoystickButtonDown(int button);
    static bool GetJoystickButtonUp(int button);
    static bool gamepadConnected();

    static int touchCount();
    // index 0 .. touchCount() - 1; another index logs an error and gives a canceled touch with fingerId -1.
    static Touch GetTouch(int index);

    // Pixels, origin bottom-left. Buttons: 0 left, 1 right, 2 middle.
    static glm::vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel notches this frame; y positive away from the user.
    static glm::vec2 mouseScrollDelta();

    // Phone-style accelerometer in units of gravity: flat (0, 0, -1); tilting the phone's right edge down
    // makes x positive. It comes from the device's accelerometer, else from the first gamepad's motion sensor,
    // else it is emulated with the [ and ] keys. x and y are measured from the neutral position taken by
    // CalibrateTilt (none taken: from flat), and sideways readings within kTiltDeadZone of it read 0, so a
    // resting hand does not steer; beyond it the reading is passed on unscaled.
    static glm::vec3 acceleration();
    static bool emulatedTiltActive();
    // The way the device is held now becomes the neutral tilt.
    static void CalibrateTilt();
    static constexpr float kTiltDeadZone = 0.05f;
    // Whether the device has a touch screen (the on-screen controls are then offered).
    static bool touchScreenPresent();

    // Every axis back to 0 until its keys are pressed again.
    static void ResetInputAxes();
};

}  // namespace engine
