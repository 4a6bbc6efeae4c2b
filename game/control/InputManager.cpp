#include "game/control/InputManager.h"

#include <array>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/control/ControlBindings.h"
#include "game/control/UIButton.h"

namespace Trelvik {

namespace {
// The gamepad's sticks and triggers; any of them off exactly 0 means the pad is in use.
constexpr std::array<std::string_view, 5> kGamepadAxes = {"LeftAnalogHorizontal", "LeftAnalogVertical", "Triggers",
                                                          "RightAnalogHorizontal", "RightAnalogVertical"};
constexpr int kGamepadButtons = 20;
}  // namespace

void InputManager::Awake() {
    instance = this;
    // The player's own keys and pad buttons from the controls page.
    ControlBindings::ApplyStored();
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(transform().root()->gameObject());
}

void InputManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void InputManager::RemapRefs(engine::RefRemap& remap) {
    for (engine::Ref<UIButton>* slot :
         {&mobileInput.accelerate, &mobileInput.brake, &mobileInput.handBrake, &mobileInput.nitro,
          &mobileInput.steerRight, &mobileInput.steerLeft, &mobileInput.lookBack})
        remap(*slot);
}

void InputManager::Update() {
    if (!autoDetectInputDevice) return;
    if (inputDevice == InputDevice::Keyboard && DetectControllerInput()) {
        inputDevice = InputDevice::XboxController;
        engine::Log::Info("Switched to Controller input");
    }
    // Back to the keyboard on a key press while the pad is at rest (resting thumbs on a stick keep the pad), or at
    // once when the pad is pulled out.
    const bool padGone = !engine::Input::gamepadConnected();
    if (inputDevice == InputDevice::XboxController &&
        (padGone || (!DetectControllerInput() && engine::Input::anyKeyDown()))) {
        inputDevice = InputDevice::Keyboard;
        engine::Log::Info("Switched to Keyboard input");
    }
}

bool InputManager::DetectControllerInput() const {
    if (!engine::Input::gamepadConnected()) return false;
    for (int button = 0; button < kGamepadButtons; ++button)
        if (engine::Input::GetJoystickButton(button)) return true;
    for (std::string_view axis : kGamepadAxes)
        if (engine::Input::GetAxis(axis) != 0.0f) return true;
    return false;
}

}  // namespace Trelvik
