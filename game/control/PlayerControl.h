#pragma once
// PlayerControl: the player's driver. Every frame it reads the keyboard, the gamepad or the on-screen controls
// and writes the five driver inputs of the vehicle's Car_Controller; it never touches wheels or forces. It also
// takes the pause and respawn requests and, in the flag mission, takes the flag from an opponent by ramming it.
#include "engine/core/Component.h"
#include "game/vehicle/Car_Controller.h"

namespace Trelvik {

class InputManager;

class PlayerControl : public engine::Behaviour {
    BR_COMPONENT(PlayerControl)
public:
    enum class InputTypes { Desktop = 0, Mobile = 1, Automatic = 2 };  // Automatic drives like Mobile
    enum class MobileSteerType { TiltToSteer = 0, TouchSteer = 1, SteerToSteer = 2 };

    InputTypes inputType = InputTypes::Automatic;
    engine::Ref<Car_Controller> car_controller;
    MobileSteerType mobileSteerType = MobileSteerType::TiltToSteer;
    bool autoAcceleration = false;  // full throttle without input
    bool canTakeFlag = true;        // flag mission: ramming a carrier takes its flag now
    float steer = 0.0f;             // touch steering, kept between frames
    float steerAmount = 0.0f;       // last reading of the steering wheel

    PlayerControl();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Writes the driver inputs; any brake cuts the throttle.
    void SendInputs(float accel, float brake, float steerValue, float handbrake, bool nitro);
    // Re-reads the control settings after the player changed them.
    void UpdatePlayerControl();
    // Back onto the route behind the last node passed, driving through everyone for 3 s.
    void Respawn();
    // The flag can be taken again 3 s from now.
    void ActivateFlagCollection();
    void CanTake();

private:
    bool UsesTouchControls() const { return inputType != InputTypes::Desktop; }
    void ReadSettings();
    void DesktopControl(const InputManager& input);
    void KeyboardControl(const InputManager& input);
    void GamepadControl(const InputManager& input);
    void MobileControl(const InputManager& input);
    void UpdateTouchSteer(const InputManager& input);
    void PauseRace();
};

}  // namespace Trelvik
