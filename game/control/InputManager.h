#pragma once
// InputManager: the one scene-wide table of the player's controls. It names the axes, keys and buttons of the
// keyboard and the gamepad, holds the on-screen buttons of the touch controls, and decides which desktop device
// the player is using: a touched stick, trigger or pad button switches to the gamepad, a key press with the
// pad at rest switches back, and so does pulling the pad out. The player's driving and the cameras read their
// controls from here.
#include <string>

#include "engine/core/Component.h"
#include "engine/input/Key.h"

namespace Trelvik {

class UIButton;

class InputManager : public engine::Behaviour {
    BR_COMPONENT(InputManager)
public:
    enum class InputDevice { Keyboard = 0, XboxController = 1 };

    // Keyboard and mouse: names of input axes, and key codes.
    struct KeyboardInput {
        std::string verticalAxis = "Vertical";  // up = throttle, down = brake
        std::string horizontalAxis = "Horizontal";
        std::string handbrakeAxis = "Jump";
        engine::Key nitroKey = engine::Key::LeftShift;
        engine::Key respawnKey = engine::Key::Return;
        engine::Key pauseKey = engine::Key::Escape;
        engine::Key switchCamera = engine::Key::V;
        engine::Key cameraLookLEFT = engine::Key::Q;
        engine::Key cameraLookRIGHT = engine::Key::E;
        engine::Key cameraLookBACK = engine::Key::C;
    };

    // Gamepad: names of input axes and buttons.
    struct XboxControllerInput {
        std::string verticalAxis = "RT";          // throttle
        std::string negativeVerticalAxis = "LT";  // brake
        std::string horizontalAxis = "LeftAnalogHorizontal";
        std::string handbrakeButton = "B";
        std::string nitroButton = "A";
        std::string respawnButton = "Y";
        std::string pauseButton = "Start";
        std::string switchCamera = "Back";
        std::string cameraLookLEFT = "LB";
        std::string cameraLookRIGHT = "RB";
        std::string cameraLookBACK = "RightAnalogueClick";
    };

    // The on-screen buttons of the touch controls; the mobile control manager fills the slots of the panel shown.
    struct MobileInput {
        engine::Ref<UIButton> accelerate;
        engine::Ref<UIButton> brake;
        engine::Ref<UIButton> handBrake;
        engine::Ref<UIButton> nitro;
        engine::Ref<UIButton> steerRight;
        engine::Ref<UIButton> steerLeft;
        engine::Ref<UIButton> lookBack;
    };

    static inline engine::Ref<InputManager> instance;

    InputDevice inputDevice = InputDevice::Keyboard;
    bool autoDetectInputDevice = true;
    KeyboardInput keyboardInput;
    XboxControllerInput xboxControllerInput;
    MobileInput mobileInput;
    bool dontDestroyOnLoad = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Is the player touching the gamepad this frame: one is connected and any of its twenty buttons is held, or a
    // stick or trigger is off its rest position.
    bool DetectControllerInput() const;
};

}  // namespace Trelvik
