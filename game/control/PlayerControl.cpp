/*
 * Turns the selected input source into one set of driver inputs per frame, and moves the mission
 * flag to the player on a hit. Update picks the touch or the desktop path, each path works out its
 * values, and both end in SendInputs, the one place here that writes to the car. ReadSettings
 * fills autoAcceleration, which replaces the throttle reading on each path. Start needs
 * InputManager::instance to be set already, because without it the component switches itself off.
 * The collision code stands apart from the driving and shares only canTakeFlag with the delayed
 * CanTake call.
 */
#include "game/control/PlayerControl.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/KeyValueStore.h"
#include "game/career/FlagCollectingContainer.h"
#include "game/career/MissionArrows.h"
#include "game/career/TrackManager.h"
#include "game/control/InputManager.h"
#include "game/control/MobileControlManager.h"
#include "game/control/OpponentControl.h"
#include "game/control/OpponentManager.h"
#include "game/control/PlayerManager.h"
#include "game/control/SteeringWheel.h"
#include "game/control/UIButton.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"

namespace Trelvik {

namespace {

constexpr std::string_view kNoInputManager =
    "No Input Manager Found! Please Create an Input Manager by going to Window/TrelvikSuite/RaceComponents";
constexpr float kRespawnGhostSeconds = 3.0f;
constexpr float kFlagRearmSeconds = 3.0f;

// Does nothing when the reference is empty, so a car without a flag model can still gain or lose
// the flag.
void Show(engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

PlayerControl::PlayerControl() {
    // Invoke is given the method as a string, so this name must stay the same as the one in
    // ActivateFlagCollection.
    RegisterInvokable("CanTake", &PlayerControl::CanTake);
}

void PlayerControl::Awake() {
    car_controller = GetComponentInParent<Car_Controller>();
}

void PlayerControl::RemapRefs(engine::RefRemap& remap) {
    remap(car_controller);
}

void PlayerControl::Start() {
    // Without an input manager there are no axis or key names to read, so the component logs the
    // error and disables itself before any setting is read.
    if (!InputManager::instance) {
        engine::Log::Error(kNoInputManager);
        SetEnabled(false);
        return;
    }
    ReadSettings();
}

void PlayerControl::UpdatePlayerControl() {
    ReadSettings();
}

void PlayerControl::ReadSettings() {
    // The setting is stored as text. Only the exact spelling "True" turns it on; other text,
    // "true" included, leaves it off.
    autoAcceleration = engine::KeyValueStore::GetString(GameData::autoAccelerationKey) == "True";
    // The on-screen panel matters to touch driving alone, so desktop driving needs no more than
    // the flag above.
    if (!UsesTouchControls()) return;
    if (MobileControlManager* manager = MobileControlManager::instance.get()) manager->UpdateControls(*this);
}

void PlayerControl::Update() {
    // The input manager can be taken away mid-race (a scene change); the car then keeps its last inputs.
    const InputManager* input = InputManager::instance.get();
    if (!input) return;
    if (UsesTouchControls())
        MobileControl(*input);
    else
        DesktopControl(*input);
}

void PlayerControl::SendInputs(float accel, float brake, float steerValue, float handbrake, bool nitro) {
    Car_Controller* car = car_controller.get();
    if (!car) return;
    // The brake also beats the automatic full throttle, which is how a car with autoAcceleration
    // can slow down: accel 1 with brake 0.2 sends motor 0 and brake 0.2.
    car->motorInput = brake > 0.0f ? 0.0f : accel;
    car->brakeInput = brake;
    car->steerInput = steerValue;
    car->handbrakeInput = handbrake;
    car->usingNitro = nitro;
}

// ---- desktop ------------------------------------------------------------------------------------------

void PlayerControl::DesktopControl(const InputManager& input) {
    if (input.inputDevice == InputManager::InputDevice::XboxController)
        GamepadControl(input);
    else
        KeyboardControl(input);
}

void PlayerControl::KeyboardControl(const InputManager& input) {
    using engine::Input;
    using engine::Mathf;
    const InputManager::KeyboardInput& keys = input.keyboardInput;
    // One axis serves both pedals: its positive half is throttle and its negative half is brake. A
    // reading of -0.6 gives accel 0 and brake 0.6. With autoAcceleration accel is 1 whatever the
    // axis says, and SendInputs drops it while the brake is on.
    const float vertical = Input::GetAxis(keys.verticalAxis);
    const float accel = autoAcceleration ? 1.0f : Mathf::Clamp(vertical, 0.0f, 1.0f);
    const float brake = Mathf::Clamp(-vertical, 0.0f, 1.0f);
    const float handbrake = Mathf::Clamp(Input::GetAxis(keys.handbrakeAxis), 0.0f, 1.0f);
    const float steerValue = Mathf::Clamp(Input::GetAxis(keys.horizontalAxis), -1.0f, 1.0f);
    SendInputs(accel, brake, steerValue, handbrake, Input::GetKey(keys.nitroKey));

    // These react to the press itself, so holding the key down asks only once.
    if (Input::GetKeyDown(keys.pauseKey)) PauseRace();
    if (Input::GetKeyDown(keys.respawnKey)) Respawn();
}

void PlayerControl::GamepadControl(const InputManager& input) {
    using engine::Input;
    using engine::Mathf;
    const InputManager::XboxControllerInput& pad = input.xboxControllerInput;
    // The gamepad brakes on an axis of its own, so throttle and brake can both be above zero here;
    // SendInputs then lets the brake win.
    const float accel = autoAcceleration ? 1.0f : Mathf::Clamp(Input::GetAxis(pad.verticalAxis), 0.0f, 1.0f);
    const float brake = Mathf::Clamp(Input::GetAxis(pad.negativeVerticalAxis), 0.0f, 1.0f);
    const float steerValue = Mathf::Clamp(Input::GetAxis(pad.horizontalAxis), -1.0f, 1.0f);
    const float handbrake = Input::GetButton(pad.handbrakeButton) ? 1.0f : 0.0f;
    SendInputs(accel, brake, steerValue, handbrake, Input::GetButton(pad.nitroButton));

    if (Input::GetButtonDown(pad.pauseButton)) PauseRace();
    // Held, not pressed: a stuck car keeps being put back while the player holds the button.
    if (Input::GetButton(pad.respawnButton)) Respawn();
}

void PlayerControl::PauseRace() {
    if (RaceManager* race = RaceManager::instance.get()) race->PauseRace();
}

// ---- touch --------------------------------------------------------------------------------------------

void PlayerControl::MobileControl(const InputManager& input) {
    // Has to run before SendInputs below, which passes on the steer field refreshed here.
    UpdateTouchSteer(input);
    float accel = autoAcceleration ? 1.0f : 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
    bool nitro = false;
    // A panel without throttle or brake buttons reads them as released.
    const InputManager::MobileInput& buttons = input.mobileInput;
    if (!autoAcceleration)
        if (const UIButton* b = buttons.accelerate.get()) accel = b->inputValue;
    if (const UIButton* b = buttons.brake.get()) brake = b->inputValue;
    if (const UIButton* b = buttons.handBrake.get()) handbrake = b->inputValue;
    // The pedals use the button's ramped value and come on gradually, while nitro takes the plain
    // pressed state and switches at once.
    if (const UIButton* b = buttons.nitro.get()) nitro = b->buttonPressed;
    SendInputs(accel, brake, steer, handbrake, nitro);
}

// Refreshes steer from the source selected by mobileSteerType. If the buttons or the wheel of that
// type are missing, steer is left alone and the car holds its last steering.
void PlayerControl::UpdateTouchSteer(const InputManager& input) {
    switch (mobileSteerType) {
        case MobileSteerType::TiltToSteer:
            // The raw tilt: the car's own steer limit keeps a hard shake in range.
            steer = engine::Input::acceleration().x;
            break;
        case MobileSteerType::TouchSteer: {
            const UIButton* right = input.mobileInput.steerRight.get();
            const UIButton* left = input.mobileInput.steerLeft.get();
            // Opposite presses cancel out: right 0.8 and left 0.3 give 0.5, and both held fully
            // give 0.
            if (right && left) steer = right->inputValue - left->inputValue;
            break;
        }
        case MobileSteerType::SteerToSteer: {
            if (const SteeringWheel* wheel = SteeringWheel::mee.get()) {
                steerAmount = wheel->SteerAngleVal;
                // A wheel let go to dead centre keeps the last steer.
                if (steerAmount != 0.0f) steer = steerAmount;
            }
            break;
        }
    }
}

// ---- respawn and the flag mission ---------------------------------------------------------------------

void PlayerControl::Respawn() {
    RaceManager* race = RaceManager::instance.get();
    if (!race) return;
    // Statistics holds the last node passed. Without it, or before a node is recorded, there is no
    // place to go back to and the request is dropped.
    Statistics* stats = GetComponentInParent<Statistics>();
    engine::Transform* node = stats ? stats->lastPassedNode.get() : nullptr;
    if (!node) return;
    race->RespawnRacer(transform(), *node, kRespawnGhostSeconds);
}

// Only starts the wait that ends in CanTake. It does not clear canTakeFlag, so a caller that wants
// taking blocked in the meantime must clear it first.
void PlayerControl::ActivateFlagCollection() {
    Invoke("CanTake", kFlagRearmSeconds);
}

void PlayerControl::CanTake() {
    canTakeFlag = true;
}

// Moves the flag from an opponent to the player. The checks come before the first write, so a
// refused hit changes nothing: taking must be allowed, the other object must be tagged Opponent,
// and that car must hold the flag.
void PlayerControl::OnCollisionEnter(const engine::Collision& collision) {
    if (!canTakeFlag) return;
    // The racer is the body's object; a collider may sit on one of its parts.
    engine::SceneObject* other = collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject.get();
    if (!other || !other->CompareTag("Opponent")) return;
    OpponentManager* carrier = other->GetComponentInParent<OpponentManager>();
    if (!carrier || !carrier->gotFlag) return;

    // The opponent that lost the flag cannot take it straight back.
    if (OpponentControl* driver = other->GetComponentInParent<OpponentControl>()) {
        driver->canTakeFlag = false;
        driver->ActivateFlagCollection();
    }
    // From here on a further contact with this car stops at the gotFlag check above, so one flag
    // is not taken twice. Flag state and visible model are changed together on both cars.
    carrier->gotFlag = false;
    Show(carrier->flag, false);
    if (PlayerManager* mine = GetComponentInParent<PlayerManager>()) {
        mine->gotFlag = true;
        Show(mine->playerFlag, true);
    }
    // The player now heads for the drop point of the flag in play.
    const TrackManager* track = TrackManager::_instance.get();
    // The arrow is an extra: if the track, the flag container or the drop point is missing, the
    // flag has still changed hands.
    const FlagCollectingContainer* flags = FlagCollectingContainer::_instance.get();
    if (track && flags)
        if (engine::SceneObject* drop = flags->Drop(track->currentFlagPoint))
            MissionArrows::AimPlayer(&drop->transform());
}

}  // namespace Trelvik
