#pragma once
// UIButton: one on-screen control of the touch panels. While a finger holds it, its value ramps up towards 1 at
// inputSensitivity per second, and back down to 0 once the finger lifts, so a quick tap gives a touch of throttle
// and a held pedal gives it all. The one-off buttons (respawn, camera, pause) are clicked instead: the mobile
// control manager wires their clicks to what they do.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace Trelvik {

class UIButton : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
    BR_COMPONENT(UIButton)
public:
    enum class ButtonAction {
        Accelerate = 0,
        Brake = 1,
        Handbrake = 2,
        SteerLeft = 3,
        SteerRight = 4,
        Nitro = 5,
        SwitchCamera = 6,
        Respawn = 7,
        Pause = 8,
        SteeringWheel = 9,  // the wheel's own graphic; not wired by the manager
        lookBack = 10,      // looks back through isCamBack; not wired by the manager
    };

    // The pressed button shrinks by this much on each axis.
    static constexpr float kPressShrink = 0.1f;

    ButtonAction buttonAction = ButtonAction::Accelerate;
    float inputValue = 0.0f;        // 0 .. 1
    float inputSensitivity = 1.5f;  // ramp speed of inputValue, per second
    bool buttonPressed = false;     // a finger is down on the button
    bool isCamBack = false;         // while pressed, the player camera looks backwards

    // A tap on the button (down and up on it); the manager wires respawn, camera and pause to it.
    engine::UiEvent<> onClick;

    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void RemapRefs(engine::RefRemap& remap) override;
};

}  // namespace Trelvik
