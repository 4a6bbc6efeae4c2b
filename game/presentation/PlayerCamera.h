#pragma once
// PlayerCamera: the camera that follows the player's vehicle. The chase view sits above and behind the car,
// swings round after it with some lag and drops back further the faster the car goes; it can look left, right
// or back (keys, gamepad buttons, the on-screen button, or on its own while the car reverses). The switch
// button cycles from the chase view through the car's own camera mounts and back.
//
// The chase view also looks where the car is going: at a point `lookAhead` metres past the car, and, in a turn,
// swung ahead into it by what `turnLead` seconds of the turn would add. It never ends up inside a wall or the
// ground: it keeps above the ground under it, and when the line from the car to it meets the track (road,
// ground, barriers) it comes in along that line to just short of the obstacle, easing back out once clear.
// The car's ChaseCameraOffsets, when it has them, set distance, height and the rest when the car is found.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace engine {
class Camera;
}

namespace Trelvik {

class PlayerCamera : public engine::Behaviour {
    BR_COMPONENT(PlayerCamera)
public:
    enum class CameraMode { Chase = 0, Fixed = 1, FirstPerson = 2 };

    // The most recently created player camera.
    static inline engine::Ref<PlayerCamera> mee;

    CameraMode cameraMode = CameraMode::Chase;
    engine::Ref<engine::RigidBody> rigid;   // the target's body
    engine::Ref<engine::Transform> target;  // the player's vehicle
    float distance = 5.0f;                  // behind the target at rest
    float height = 1.5f;                    // above the target
    float lookAtHeight = 0.5f;              // of the point looked at, above the target
    float heightDamping = 5.0f;
    float rotationDamping = 2.5f;
    float distanceZoomSpeed = 5.0f;
    float distanceMultiplier = 0.05f;  // extra distance per metre per second of speed
    bool distanceBasedOnVelocity = true;

    // Working values of the chase view.
    float currentDistance = 0.0f;
    float wantedRotationAngle = 0.0f;
    float wantedHeight = 0.0f;
    float currentRotationAngle = 45.0f;
    float currentHeight = 0.0f;
    engine::Quaternion currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 wantedPosition{0.0f, 0.0f, 0.0f};
    engine::Vector3 velocityDir{0.0f, 0.0f, 0.0f};  // the target's velocity in its own axes

    // Look requests of the frame. lookBack may also be set from outside (the on-screen look-back button) at any
    // point of the frame before the cameras move.
    bool lookLeft = false;
    bool lookRight = false;
    bool lookBack = false;

    // First-person view: pitch (y) and yaw (x) offsets and their limits.
    float yMinLimit = -20.0f;
    float yMaxLimit = 30.0f;
    float xMinLimit = -60.0f;
    float xMaxLimit = 60.0f;
    float x = 0.0f;
    float y = 0.0f;

    std::vector<engine::Ref<engine::Transform>> fixedCamPosition;  // camera mounts on the vehicle
    int index = -1;                                                // current mount; -1 = chase view

    // The chase view keeps at least this far above the ground under it.
    float groundClearance = 0.5f;
    // The chase view aims this far past the car (metres, along the view), and swings ahead into a turn by what
    // turnLead seconds of the car's turning would add (at most kMaxTurnLead degrees).
    float lookAhead = 0.0f;
    float turnLead = 0.0f;

    static constexpr float kMaxTurnLead = 25.0f;
    // The ball swept from the car to the camera to find walls in between, and how fast (per second, as a
    // fraction) the camera eases back out once the way is clear.
    static constexpr float kWallProbeRadius = 0.3f;
    static constexpr float kPullOutRate = 3.0f;

    static constexpr float kChaseFieldOfView = 50.0f;
    static constexpr float kFirstPersonFieldOfView = 60.0f;
    // Reversing faster than this (metres per second) turns the chase view round.
    static constexpr float kReverseLookBackSpeed = 2.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Next view: chase → mount 0 → mount 2 → 3 → … → chase (mount 1 is skipped).
    void SwitchCameras();
    // The knocked-out grey look ends.
    void ChangeCameraToGreyScaleDisable();

private:
    void FindTarget();
    void ReadCameraInput();
    void ChaseView();
    void FixedView(const engine::Transform& mount);
    void FirstPersonView(const engine::Transform& mount);
    void BackToChaseView();
    engine::Vector3 KeepAboveGround(engine::Vector3 position) const;
    engine::Vector3 KeepOutOfWalls(engine::Vector3 position);
    float TurnRate(float carYaw, float dt);
    void SetFieldOfView(float degrees);

    bool lookBackFromDevices_ = false;  // the part of lookBack the camera input decided this frame
    uint32_t groundMask_ = 0;
    float lastCarYaw_ = 0.0f;
    bool haveCarYaw_ = false;
    float turnRate_ = 0.0f;                  // the car's smoothed turning, degrees per second
    float reach_ = engine::Mathf::Infinity;  // how far from the car the walls let the camera be
};

}  // namespace Trelvik
