#pragma once
// Car_Controller: the vehicle physics of one four-wheeled racer. Every driver (player input, computer driver,
// replay and ghost playback) writes the same five inputs here; the controller turns them into wheel torques and
// body forces each physics step and reports the displayed speed, gear and nitro.
//
// Every frame: gears and engine sound, the visible wheels lined up with the colliders, which wheels slip, the drift
// flag, the penalty surface and the displayed speed. Every physics step: Drive (motor, brakes, steer helper,
// traction, steering, reverse detection, cockpit wheel, boost, slipstream, nitro) while controllable, then the
// speed limiter, downforce and the anti-roll bars whatever the driver does.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/race/DriftPointController.h"
#include "game/vehicle/Wheels.h"

namespace Trelvik {

class Car_Controller : public engine::Behaviour {
    BR_COMPONENT(Car_Controller)
public:
    enum class Propulsion { RWD = 0, FWD = 1 };
    enum class SpeedUnit { MPH = 0, KPH = 1 };

    // Metres per second to display units.
    static constexpr float kMphFactor = 2.237f;
    static constexpr float kKphFactor = 3.6f;
    // Every wheel gets the same suspension on the first frame: wheel mass, spring and damper.
    static constexpr float kWheelMass = 50.0f;
    static constexpr float kWheelSpring = 25000.0f;
    static constexpr float kWheelDamper = 2000.0f;
    // Below this handbrake input the service brakes work; at or above it only the handbrake holds the rear.
    static constexpr float kHandbrakeReleasesBrakes = 0.1f;
    static constexpr float kCoastingResistance = 250.0f;
    static constexpr float kUnfreezeDelay = 6.0f;
    static constexpr float kCrashSpeed = 5.0f;

    Propulsion _propulsion = Propulsion::RWD;
    SpeedUnit _speedUnit = SpeedUnit::MPH;

    // Visible wheel meshes, and the same four in the order FL, FR, RL, RR from the first frame on.
    engine::Ref<engine::Transform> FL_Wheel, FR_Wheel, RL_Wheel, RR_Wheel;
    std::vector<engine::Ref<engine::Transform>> wheeltransformList;
    // The physics wheels, their list (FL, FR, RL, RR) and the Wheels component on each one's object.
    engine::Ref<engine::WheelCollider> FL_WheelCollider, FR_WheelCollider, RL_WheelCollider, RR_WheelCollider;
    std::vector<engine::Ref<engine::WheelCollider>> wheelcolliderList;
    std::vector<engine::Ref<Wheels>> wheelsComponent;

    float engineTorque = 800.0f;       // per driven wheel at full throttle
    float brakeTorque = 2000.0f;       // per driven wheel at full brake
    float handbrakeTourque = 6000.0f;  // per rear wheel at full handbrake
    float maxSteerAngle = 30.0f;
    // Share of maxSteerAngle left at top speed: the lock narrows in a straight line from full at rest, and beyond
    // top speed keeps narrowing at that rate to no less than half this share. Every driver steers through it.
    float steerAtTopSpeed = 0.75f;
    float topSpeed = 150.0f;    // swapped to nitroTopSpeed while nitro burns
    float boost = 100.0f;       // extra forward push while accelerating below the limit
    float currentSpeed = 0.0f;  // whole number in the display unit (output)
    float maxReverseSpeed = 75.0f;
    float currentSteerAngle = 0.0f;  // steering range of this step, narrowing with speed
    float brakeForce = 15000.0f;
    int numberOfGears = 6;
    int currentGear = 0;            // 1 .. numberOfGears - 1 from the first frame (output)
    std::vector<float> gearSpeeds;  // upshift thresholds
    engine::Ref<engine::RigidBody> rigid;
    engine::Vector3 centerOfMass{0.0f, 0.0f, 0.0f};
    float antiRollAmount = 8000.0f;
    float downforce = 50.0f;    // per metre per second of speed
    float steerHelper = 0.8f;   // how much of each turn the velocity follows (0 = none)
    float yawAssist = 5000.0f;  // torque turning the nose into the steering at full throttle and full lock
    float traction = 0.5f;      // driven pair's sideways stiffness is 1 + traction
    float forwardSlipLimit = 0.4f;
    float sidewaySlipLimit = 0.35f;  // also the drift threshold
    engine::Ref<engine::AudioSource> engineAudioSource, nitroAudioSource;
    engine::Ref<engine::AudioClip> engineSound, nitroSound;
    std::vector<engine::Ref<engine::AudioClip>> crashSounds;
    bool controllable = false;  // off: no driver input reaches the wheels
    bool reversing = false;
    bool enableSlipstream = false;
    bool enableNitro = false;
    bool usingNitro = false;        // nitro request (input)
    bool onPenaltySurface = false;  // rear-right wheel on a penalty surface (output)
    engine::Ref<engine::SceneObject> brakelightGroup;
    engine::Ref<engine::Transform> steeringWheel;
    float speedLimit = 0.0f;                        // topSpeed forwards, maxReverseSpeed reversing
    engine::Vector3 velocityDir{0.0f, 0.0f, 0.0f};  // body velocity in the vehicle's frame, z forward
    float currentRotation = 0.0f;                   // yaw remembered by SteerHelper
    float topspeedCache = 0.0f;                     // top speed without nitro
    float slipstreamRayHeight = 0.0f;
    float slipstreamRayLength = 20.0f;
    float slipstreamStrength = 2.5f;
    float nitroStrength = 5.0f;
    float nitroRegenerationRate = 0.01f;
    float nitroDepletionRate = 0.05f;
    float nitroCapacity = 0.0f;  // 0 .. 1 (output)
    float nitroAddedSpeed = 20.0f;
    float nitroTopSpeed = 0.0f;
    engine::Ref<engine::SceneObject> nitroGroup;

    // Driver inputs.
    float motorInput = 0.0f;      // 0 .. 1
    float brakeInput = 0.0f;      // 0 .. 1, also the reverse throttle
    float steerInput = 0.0f;      // -1 .. 1
    float handbrakeInput = 0.0f;  // 0 .. 1

    // The most recently created vehicle controller.
    static inline engine::Ref<Car_Controller> mee;
    engine::Ref<DriftPointController> mydrifter;

    Car_Controller();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Lifts the hold the first frame puts on the body (called by name 6 s after it).
    void Unfreeze();

    // Metres per second to this vehicle's display unit.
    float SpeedFactor() const { return _speedUnit == SpeedUnit::KPH ? kKphFactor : kMphFactor; }
    // |body velocity| in display units, rounded half to even.
    float CalculateSpeed() const;
    bool CheckForPenalty() const;

private:
    // First frame.
    void SetupRigidbody();
    void SetupWheels();
    void SetupGears();
    void SetupAudio();
    void SetupMisc();
    bool HasRequiredParts();

    // Every frame.
    void ShiftGears();
    void EngineSound();
    void WheelAllignment();
    void WheelSpin();
    void DriftController();

    // Every physics step.
    void Drive();
    void Brake();
    void SteerHelper();
    void Traction();
    void UpdateSteering();
    void DetectReversing();
    void TurnSteeringWheel();
    void Boost();
    void Slipstream();
    void Nitro();
    void SpeedLimiter();
    void ApplyDownforce();
    void StabilizerBars();
    void AntiRoll(engine::WheelCollider& left, engine::WheelCollider& right);
    void CalculateVelocityDirection();

    void NitroEffects(bool burning, float dt);
    engine::WheelCollider& Wheel(int index) const { return *wheelcolliderList[static_cast<size_t>(index)].get(); }
    engine::WheelCollider& DrivenLeft() const { return Wheel(_propulsion == Propulsion::FWD ? 0 : 2); }
    engine::WheelCollider& DrivenRight() const { return Wheel(_propulsion == Propulsion::FWD ? 1 : 3); }

    // Set on the first frame when the template lacks a part the physics cannot do without.
    bool broken_ = false;
};

}  // namespace Trelvik
