/*
 * Static front door through which game components read input: calls are passed on to whichever
 * InputSystem is active at that moment, and no state is kept here. Gamepad and mouse buttons have
 * no state of their own either; their numbers are range-checked, turned into Key values and read
 * through the same key queries as the keyboard.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {
namespace {
// Looked up afresh on each call rather than cached, so a system made active later is picked up at
// once.
InputSystem& S() {
    return InputSystem::Active();
}
bool ValidJoystickButton(int b) {
    return b >= 0 && b < kJoystickButtonCount;
}
bool ValidMouseButton(int b) {
    return b >= 0 && b < kMouseButtonCount;
}
}  // namespace

float Input::GetAxis(std::string_view name) {
    return S().GetAxis(name);
}
float Input::GetAxisRaw(std::string_view name) {
    return S().GetAxisRaw(name);
}
bool Input::GetButton(std::string_view name) {
    return S().GetButton(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return S().GetButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return S().GetButtonUp(name);
}

bool Input::GetKey(Key key) {
    return S().GetKey(key);
}
bool Input::GetKeyDown(Key key) {
    return S().GetKeyDown(key);
}
bool Input::GetKeyUp(Key key) {
    return S().GetKeyUp(key);
}
bool Input::anyKey() {
    return S().anyKey();
}
bool Input::anyKeyDown() {
    return S().anyKeyDown();
}

// The range check has to come first: && stops there, so JoystickKey is not handed a number outside
// 0 .. kJoystickButtonCount - 1, and a bad number reads as false without an error.
bool Input::GetJoystickButton(int b) {
    return ValidJoystickButton(b) && S().GetKey(JoystickKey(b));
}
bool Input::GetJoystickButtonDown(int b) {
    return ValidJoystickButton(b) && S().GetKeyDown(JoystickKey(b));
}
bool Input::GetJoystickButtonUp(int b) {
    return ValidJoystickButton(b) && S().GetKeyUp(JoystickKey(b));
}
bool Input::gamepadConnected() {
    return S().gamepadConnected();
}

int Input::touchCount() {
    return S().touchCount();
}
Touch Input::GetTouch(int index) {
    return S().GetTouch(index);
}

glm::vec2 Input::mousePosition() {
    return S().mousePosition();
}
bool Input::GetMouseButton(int b) {
    return ValidMouseButton(b) && S().GetKey(MouseKey(b));
}
bool Input::GetMouseButtonDown(int b) {
    return ValidMouseButton(b) && S().GetKeyDown(MouseKey(b));
}
bool Input::GetMouseButtonUp(int b) {
    return ValidMouseButton(b) && S().GetKeyUp(MouseKey(b));
}
glm::vec2 Input::mouseScrollDelta() {
    return S().mouseScrollDelta();
}

glm::vec3 Input::acceleration() {
    return S().acceleration();
}
bool Input::emulatedTiltActive() {
    return S().emulatedTiltActive();
}
void Input::CalibrateTilt() {
    S().CalibrateTilt();
}
bool Input::touchScreenPresent() {
    return S().touchScreenPresent();
}

void Input::ResetInputAxes() {
    S().ResetAxes();
}

}  // namespace engine
