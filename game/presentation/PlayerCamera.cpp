#include "game/presentation/PlayerCamera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/GrayscaleEffect.h"
#include "engine/render/KeepHorizontalView.h"
#include "game/control/InputManager.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/ChaseCameraOffsets.h"
#include "game/presentation/ChildCameraPosition.h"
#include "game/race/ReplayManager.h"

namespace Trelvik {

namespace {
// The ground probe starts this far above the higher of camera and car, so a camera that sank into a slope
// behind the car is still found under the surface.
constexpr float kGroundProbeLift = 3.0f;
constexpr float kGroundProbeLength = 50.0f;
// The line to the camera starts at least this high above the car, clear of the road under it.
constexpr float kWallProbeLift = 1.0f;
// Closer than this the camera does not come, whatever is in the way.
constexpr float kNearestReach = 1.0f;
// How quickly the measured turning is smoothed (per second), so a bump does not shake the view.
constexpr float kTurnRateSmoothing = 4.0f;

// An angle brought into -360 .. 360 once, then limited.
float ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::Mathf::Clamp(angle, min, max);
}
}  // namespace

void PlayerCamera::Awake() {
    mee = this;
}

void PlayerCamera::OnDestroy() {
    if (mee.get() == this) mee.reset();
}

void PlayerCamera::RemapRefs(engine::RefRemap& remap) {
    remap(rigid);
    remap(target);
    remap(fixedCamPosition);
}

void PlayerCamera::Start() {
    index = -1;
    if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->depth = -1.0f;
    groundMask_ = engine::LayerMask::GetMask({"Ground"});
}

void PlayerCamera::Update() {
    if (!target) FindTarget();
    ReadCameraInput();
}

void PlayerCamera::FindTarget() {
    engine::SceneObject* player = engine::FindWithTag("Player");
    if (!player) return;
    target = player->transform();
    rigid = player->GetComponent<engine::RigidBody>();
    // The car is drawn between its last two physics poses; the camera is drawn shifted with it, so the car
    // sits still on screen whatever the frame rate.
    if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->interpolationTarget = player->transform();
    // The car's own camera offsets, when its data gives them.
    if (const ChaseCameraOffsets* offsets = player->GetComponent<ChaseCameraOffsets>()) {
        distance = offsets->distance;
        height = offsets->height;
        lookAtHeight = offsets->lookAtHeight;
        lookAhead = offsets->lookAhead;
        turnLead = offsets->turnLead;
    }
    haveCarYaw_ = false;
    turnRate_ = 0.0f;
    reach_ = engine::Mathf::Infinity;
    // A new car: mounts of the one before are gone; the new car's are added in hierarchy order.
    std::erase_if(fixedCamPosition, [](const engine::Ref<engine::Transform>& mount) { return !mount; });
    for (ChildCameraPosition* mount : player->GetComponentsInChildren<ChildCameraPosition>())
        fixedCamPosition.emplace_back(mount->transform());
    index = -1;
    cameraMode = CameraMode::Chase;
}

void PlayerCamera::ReadCameraInput() {
    using engine::Input;
    const InputManager* input = InputManager::instance.get();
    if (!input) return;

    // Anything that set lookBack since the cameras last moved is a request from outside (the on-screen button).
    const bool requestedOutside = lookBack && !lookBackFromDevices_;
    const bool reversing = velocityDir.z <= -kReverseLookBackSpeed;
    bool back = false;
    if (input->inputDevice == InputManager::InputDevice::Keyboard) {
        const InputManager::KeyboardInput& keys = input->keyboardInput;
        if (Input::GetKeyDown(keys.switchCamera)) SwitchCameras();
        lookLeft = Input::GetKey(keys.cameraLookLEFT);
        lookRight = Input::GetKey(keys.cameraLookRIGHT);
        back = Input::GetKey(keys.cameraLookBACK);
    } else {
        const InputManager::XboxControllerInput& pad = input->xboxControllerInput;
        if (Input::GetButtonDown(pad.switchCamera)) SwitchCameras();
        lookLeft = Input::GetButton(pad.cameraLookLEFT);
        lookRight = Input::GetButton(pad.cameraLookRIGHT);
        back = Input::GetButton(pad.cameraLookBACK);
    }
    lookBackFromDevices_ = (lookLeft && lookRight) || back || reversing;
    lookBack = lookBackFromDevices_ || requestedOutside;
}

void PlayerCamera::LateUpdate() {
    // Where the camera stands matters only to what is drawn (its wall and ground probes are most of its cost).
    if (target && !engine::Engine::ShowsNothing()) {
        // Kept fresh in every view so a reversing car is seen as such the moment the chase view returns.
        velocityDir = target->InverseTransformDirection(rigid ? rigid->velocity() : engine::Vec::Zero());
        const bool onMount = index >= 0 && static_cast<size_t>(index) < fixedCamPosition.size();
        const engine::Transform* mount = onMount ? fixedCamPosition[static_cast<size_t>(index)].get() : nullptr;
        if (cameraMode != CameraMode::Chase && !mount) BackToChaseView();  // the mount went with its part

        if (cameraMode == CameraMode::FirstPerson)
            FirstPersonView(*mount);
        else if (cameraMode == CameraMode::Fixed)
            FixedView(*mount);
        else
            ChaseView();
    }
    // An outside look-back request lasts one frame; the button repeats it while held.
    lookBack = lookBackFromDevices_;
}

void PlayerCamera::ChaseView() {
    using engine::Mathf;
    engine::Transform& camera = transform();
    const engine::Transform& car = *target;
    const engine::Vector3 carPosition = car.position();
    const float carYaw = engine::Quat::Yaw(car.rotation());
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 velocity = rigid ? rigid->velocity() : engine::Vec::Zero();

    wantedHeight = carPosition.y + height;
    currentHeight = camera.position().y;
    currentRotationAngle = engine::Quat::Yaw(camera.rotation());
    // Into a turn the view swings ahead of the car, so the road it turns onto is in sight.
    const float lead = Mathf::Clamp(TurnRate(carYaw, dt) * turnLead, -kMaxTurnLead, kMaxTurnLead);
    if (!lookLeft && !lookRight && !lookBack) wantedRotationAngle = carYaw + lead;

    currentRotationAngle = Mathf::LerpAngle(currentRotationAngle, wantedRotationAngle, rotationDamping * dt);
    currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * dt);
    const float wantedDistance =
        distanceBasedOnVelocity ? distance + engine::Vec::Magnitude(velocity) * distanceMultiplier : distance;
    currentDistance = Mathf::Lerp(currentDistance, wantedDistance, distanceZoomSpeed * dt);

    currentRotation = engine::Quat::Euler(0.0f, currentRotationAngle, 0.0f);

    // Where to swing to from the next frame on; the last request applied wins.
    if (lookLeft) wantedRotationAngle = carYaw - 90.0f;
    if (lookRight) wantedRotationAngle = carYaw + 90.0f;
    if (lookBack) wantedRotationAngle = carYaw + 180.0f;

    wantedPosition = engine::Vector3(carPosition.x, currentHeight, carPosition.z) -
                     engine::Quat::Forward(currentRotation) * currentDistance;
    wantedPosition = KeepOutOfWalls(KeepAboveGround(wantedPosition));
    camera.SetPosition(wantedPosition);
    camera.LookAt(carPosition + engine::Vec::Up() * lookAtHeight + engine::Quat::Forward(currentRotation) * lookAhead);
    SetFieldOfView(kChaseFieldOfView);
}

float PlayerCamera::TurnRate(float carYaw, float dt) {
    if (haveCarYaw_ && dt > 0.0f) {
        const float measured = engine::Mathf::DeltaAngle(lastCarYaw_, carYaw) / dt;
        turnRate_ = engine::Mathf::Lerp(turnRate_, measured, kTurnRateSmoothing * dt);
    }
    lastCarYaw_ = carYaw;
    haveCarYaw_ = true;
    return turnRate_;
}

engine::Vector3 PlayerCamera::KeepOutOfWalls(engine::Vector3 position) {
    if (groundMask_ == 0) return position;
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 pivot = target->position() + engine::Vec::Up() * std::max(lookAtHeight, kWallProbeLift);
    const engine::Vector3 toCamera = position - pivot;
    const float wanted = engine::Vec::Magnitude(toCamera);
    if (wanted < 1e-4f) return position;
    const engine::Vector3 direction = toCamera / wanted;
    engine::RaycastHit hit;
    const bool blocked = engine::Physics::SphereCast(pivot, kWallProbeRadius, direction, hit, wanted, groundMask_);
    const float allowed = blocked ? std::max(hit.distance, kNearestReach) : wanted;
    // In at once, out gently: the camera never shows the inside of the wall, and does not jump back.
    if (allowed < reach_)
        reach_ = allowed;
    else if (reach_ != engine::Mathf::Infinity)
        reach_ = engine::Mathf::Lerp(reach_, allowed, kPullOutRate * dt);
    if (!blocked && reach_ >= wanted - 0.01f) reach_ = engine::Mathf::Infinity;  // all the way out again
    return reach_ < wanted ? pivot + direction * reach_ : position;
}

engine::Vector3 PlayerCamera::KeepAboveGround(engine::Vector3 position) const {
    if (groundMask_ == 0) return position;
    const float top = std::max(position.y, target->position().y + lookAtHeight) + kGroundProbeLift;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(engine::Vector3(position.x, top, position.z), engine::Vec::Down(), hit,
                                 kGroundProbeLength, groundMask_))
        position.y = std::max(position.y, hit.point.y + groundClearance);
    return position;
}

void PlayerCamera::FixedView(const engine::Transform& mount) {
    transform().SetPositionAndRotation(mount.position(), mount.rotation());
}

void PlayerCamera::FirstPersonView(const engine::Transform& mount) {
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    x = ClampAngle(x, xMinLimit, xMaxLimit);
    transform().SetPositionAndRotation(mount.position(), mount.rotation() * engine::Quat::Euler(y, x, 0.0f));
    SetFieldOfView(kFirstPersonFieldOfView);
}

void PlayerCamera::SetFieldOfView(float degrees) {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    // On a camera that keeps its side-to-side view on narrow screens the angle is the one of the 16:9 screen,
    // widened here and now for this screen's shape.
    if (engine::KeepHorizontalView* keep = GetComponent<engine::KeepHorizontalView>()) {
        keep->fieldOfView = degrees;
        keep->Fit();
        return;
    }
    camera->fieldOfView = degrees;
}

void PlayerCamera::SwitchCameras() {
    ++index;
    const int mounts = static_cast<int>(fixedCamPosition.size());
    if (mounts > 0 && index < mounts) {
        if (index == 1) index = 2;  // the second mount is not part of the cycle
        if (index < mounts) {
            const engine::Transform* mount = fixedCamPosition[static_cast<size_t>(index)].get();
            const ChildCameraPosition* marker = mount ? mount->GetComponent<ChildCameraPosition>() : nullptr;
            // The mount says how it is used; a plain mount (or one marked for the chase) is a fixed view.
            cameraMode =
                marker && marker->mode == CameraMode::FirstPerson ? CameraMode::FirstPerson : CameraMode::Fixed;
            return;
        }
    }
    BackToChaseView();
    // During a replay the cycle ends on the cinematic camera.
    const ReplayManager* replay = ReplayManager::instance.get();
    if (replay && replay->replayState == ReplayManager::ReplayState::Playing)
        if (CameraManager* cameras = CameraManager::instance.get()) cameras->ActivateCinematicCamera();
}

void PlayerCamera::BackToChaseView() {
    if (const engine::Transform* car = target.get()) currentRotationAngle = car->eulerAngles().y;
    cameraMode = CameraMode::Chase;
    index = -1;
}

void PlayerCamera::ChangeCameraToGreyScaleDisable() {
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    if (engine::GrayscaleEffect* grey = main->GetComponent<engine::GrayscaleEffect>()) grey->SetEnabled(false);
}

}  // namespace Trelvik
