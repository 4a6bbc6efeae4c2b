#include "game/vehicle/Car_Controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/RaceUI.h"
#include "game/presentation/SoundManager.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace Trelvik {

using engine::Mathf;
using engine::Vec;
using engine::Vector3;

namespace {
constexpr int FL = 0, FR = 1, RL = 2, RR = 3;
// Collision thumps: half loudness, heard in full within a metre of the contact.
constexpr float kCrashVolume = 0.5f;
constexpr float kCrashMinDistance = 1.0f;

// The height of a world point above a transform's own origin, in its own axes: InverseTransformPoint(p).y to the
// bit. The same products and sums in the same order as the affine inverse and the matrix-vector product, but only
// the row that is read (a wheel's suspension travel is asked for four times a car every step).
float LocalHeight(const engine::Transform& t, const Vector3& p) {
    const engine::Matrix4& m = t.localToWorldMatrix();
    const float oneOverDeterminant =
        1.0f / (+m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) - m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]));
    const float x = -(m[0][1] * m[2][2] - m[2][1] * m[0][2]) * oneOverDeterminant;
    const float y = +(m[0][0] * m[2][2] - m[2][0] * m[0][2]) * oneOverDeterminant;
    const float z = -(m[0][0] * m[2][1] - m[2][0] * m[0][1]) * oneOverDeterminant;
    const float origin = -x * m[3][0] + -y * m[3][1] + -z * m[3][2];
    return (x * p.x + y * p.y) + (z * p.z + origin * 1.0f);
}
}  // namespace

Car_Controller::Car_Controller() {
    RegisterInvokable("Unfreeze", &Car_Controller::Unfreeze);
}

void Car_Controller::Awake() {
    mee = this;
}

void Car_Controller::OnDestroy() {
    if (mee.get() == this) mee.reset();
}

// ---- first frame -------------------------------------------------------------------------------------------

void Car_Controller::Start() {
    mydrifter = GetComponent<DriftPointController>();
    SetupRigidbody();
    SetupWheels();
    SetupGears();
    SetupAudio();
    SetupMisc();
    nitroCapacity = 0.0f;  // every race starts with an empty tank
    // Held along the world Z axis while the race settles on the grid.
    if (engine::RigidBody* body = rigid.get()) body->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
    Invoke("Unfreeze", kUnfreezeDelay);
    broken_ = !HasRequiredParts();
}

void Car_Controller::SetupRigidbody() {
    rigid = GetComponent<engine::RigidBody>();
    if (engine::RigidBody* body = rigid.get()) {
        body->SetCenterOfMass(centerOfMass);
        body->SetDrag(0.01f);
        body->SetAngularDrag(0.0f);
    }
}

void Car_Controller::SetupWheels() {
    wheeltransformList.clear();
    wheelcolliderList.clear();
    wheelsComponent.clear();
    const engine::Ref<engine::Transform> visible[4] = {FL_Wheel, FR_Wheel, RL_Wheel, RR_Wheel};
    const engine::Ref<engine::WheelCollider> colliders[4] = {FL_WheelCollider, FR_WheelCollider, RL_WheelCollider,
                                                             RR_WheelCollider};
    for (int i = 0; i < 4; ++i) {
        wheeltransformList.push_back(visible[i]);
        wheelcolliderList.push_back(colliders[i]);
        const engine::WheelCollider* c = colliders[i].get();
        wheelsComponent.push_back(c ? c->GetComponent<Wheels>() : nullptr);
    }
    for (const auto& w : wheelsComponent)
        if (Wheels* wheel = w.get()) wheel->SetupWheelCollider(kWheelMass, kWheelSpring, kWheelDamper);

    RaceManager* race = RaceManager::instance.get();
    if (race && race->_raceType == RaceManager::RaceType::Drift) {
        // Drifting wants a loose tail: no velocity realignment, no extra grip, and the rear wheels driven.
        steerHelper = 0.0f;
        traction = 0.0f;
        if (_propulsion == Propulsion::FWD) {
            _propulsion = Propulsion::RWD;
            engine::Log::Info("Setting propulsion to RWD for the drift race");
        }
    }
}

bool Car_Controller::HasRequiredParts() {
    std::string missing;
    if (!rigid) missing += " rigid body,";
    static const char* const kNames[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
        if (!wheeltransformList[i]) missing += std::string(" ") + kNames[i] + " wheel mesh,";
        if (!wheelcolliderList[i])
            missing += std::string(" ") + kNames[i] + " wheel collider,";
        else if (!wheelsComponent[i])
            missing += std::string(" ") + kNames[i] + " Wheels component,";
    }
    if (missing.empty()) return true;
    missing.pop_back();
    engine::Log::Error("Car_Controller on \"" + gameObject().name() + "\" lacks its" + missing +
                       "; the vehicle will not drive");
    return false;
}

void Car_Controller::SetupGears() {
    if (numberOfGears < 2) {
        engine::Log::Error("Car_Controller on \"" + gameObject().name() +
                           "\": numberOfGears must be at least 2; using 2");
        numberOfGears = 2;
    }
    gearSpeeds.assign(static_cast<size_t>(numberOfGears), 0.0f);
    for (int i = 0; i < numberOfGears; ++i) gearSpeeds[static_cast<size_t>(i)] = topSpeed * i / numberOfGears;
    gearSpeeds.back() = topSpeed + 60.0f;  // the top gear never shifts up
    currentGear = 1;
}

void Car_Controller::SetupAudio() {
    if (engine::AudioSource* source = engineAudioSource.get()) {
        source->clip = engineSound;
        source->loop = true;
        source->spatialBlend = 0.0f;
        source->minDistance = 3.0f;
        if (source->isActiveAndEnabled() && source->clip) source->Play();
    }
    if (engine::AudioSource* source = nitroAudioSource.get()) {
        source->clip = nitroSound;
        source->loop = true;
        source->spatialBlend = 1.0f;
        source->minDistance = 3.0f;
        if (source->isPlaying()) source->Stop();
    }
}

void Car_Controller::SetupMisc() {
    topspeedCache = topSpeed;
    speedLimit = topSpeed;
    nitroTopSpeed = topSpeed + nitroAddedSpeed;
    if (engine::SceneObject* lights = brakelightGroup.get()) lights->SetActive(false);
    if (engine::SceneObject* group = nitroGroup.get()) {
        group->SetActive(true);
        // The flames burn only while nitro does (see Nitro).
        for (engine::Transform* child : group->transform().children())
            if (auto* ps = child->gameObject().GetComponent<engine::ParticleSystem>()) ps->emissionEnabled = false;
    }
    // In a race the race manager lets the vehicles go at "GO!".
    if (controllable && RaceManager::instance) controllable = false;
}

void Car_Controller::Unfreeze() {
    if (engine::RigidBody* body = rigid.get()) body->SetConstraints(engine::RigidbodyConstraints::None);
}

// ---- every frame -------------------------------------------------------------------------------------------

void Car_Controller::Update() {
    if (broken_) return;
    ShiftGears();
    // The wheel meshes follow their colliders, and the tyres smoke, only to be seen.
    if (!engine::Engine::ShowsNothing()) {
        WheelAllignment();
        WheelSpin();
    }
    DriftController();
    onPenaltySurface = CheckForPenalty();
    currentSpeed = CalculateSpeed();
}

void Car_Controller::ShiftGears() {
    const engine::WheelCollider* frontLeft = wheelcolliderList[FL].get();
    const int top = numberOfGears - 1;
    if (currentSpeed >= gearSpeeds[static_cast<size_t>(currentGear)] && frontLeft && frontLeft->rpm() > 0.0f)
        currentGear = std::min(currentGear + 1, top);
    if (currentGear > 1 && currentSpeed < gearSpeeds[static_cast<size_t>(currentGear - 1)]) currentGear -= 1;
    EngineSound();
}

void Car_Controller::EngineSound() {
    engine::AudioSource* source = engineAudioSource.get();
    if (!source) return;
    // Steps per frame, not per second: the note follows the revs at the display's pace.
    const float pitchTarget = 1.0f + currentSpeed / gearSpeeds[static_cast<size_t>(currentGear)];
    source->pitch = Mathf::MoveTowards(source->pitch, pitchTarget, 0.05f);
    source->volume = Mathf::MoveTowards(source->volume, 0.75f + std::fabs(motorInput), 0.05f);
}

void Car_Controller::WheelAllignment() {
    for (size_t i = 0; i < 4; ++i) {
        const engine::WheelCollider* collider = wheelcolliderList[i].get();
        engine::Transform* wheel = wheeltransformList[i].get();
        if (!collider || !wheel) continue;
        Vector3 position;
        engine::Quaternion rotation;
        collider->GetWorldPose(position, rotation);
        wheel->SetPositionAndRotation(position, rotation);
    }
}

void Car_Controller::WheelSpin() {
    engine::WheelHit hit;
    for (size_t i = 0; i < 4; ++i) {
        const engine::WheelCollider* collider = wheelcolliderList[i].get();
        Wheels* wheel = wheelsComponent[i].get();
        if (!collider || !wheel) continue;
        collider->GetGroundHit(hit);
        wheel->shouldEmit =
            std::fabs(hit.forwardSlip) >= forwardSlipLimit || std::fabs(hit.sidewaysSlip) >= sidewaySlipLimit;
    }
}

void Car_Controller::DriftController() {
    DriftPointController* drifter = mydrifter.get();
    const engine::WheelCollider* rearLeft = wheelcolliderList[RL].get();
    if (!drifter || !rearLeft) return;
    engine::WheelHit hit;
    rearLeft->GetGroundHit(hit);
    drifter->drifting = std::fabs(hit.sidewaysSlip) > sidewaySlipLimit;
}

bool Car_Controller::CheckForPenalty() const {
    const Wheels* rearRight = wheelsComponent.size() > RR ? wheelsComponent[RR].get() : nullptr;
    return rearRight && rearRight->wheelOnPenaltySurface;
}

float Car_Controller::CalculateSpeed() const {
    const engine::RigidBody* body = rigid.get();
    if (!body) return 0.0f;
    // Halves go to the even neighbour; |-0| is still 0.
    return std::fabs(Mathf::RoundToEven(Vec::Magnitude(body->velocity()) * SpeedFactor()));
}

// ---- every physics step ------------------------------------------------------------------------------------

void Car_Controller::FixedUpdate() {
    if (broken_) return;
    for (const auto& w : wheelcolliderList)
        if (!w) return;  // a wheel was destroyed under the vehicle
    if (!rigid) return;
    Drive();
    SpeedLimiter();
    ApplyDownforce();
    StabilizerBars();
    CalculateVelocityDirection();
}

void Car_Controller::Drive() {
    if (!controllable) return;  // the colliders keep whatever they were last given

    if (currentSpeed <= speedLimit) {
        const float torque = reversing ? -engineTorque * brakeInput : engineTorque * motorInput;
        DrivenLeft().motorTorque = torque;
        DrivenRight().motorTorque = torque;
    }
    Brake();
    SteerHelper();
    Traction();
    UpdateSteering();
    DetectReversing();
    TurnSteeringWheel();
    Boost();
    if (enableSlipstream) Slipstream();
    if (enableNitro) Nitro();
}

void Car_Controller::Brake() {
    const Vector3 forward = transform().forward();
    if (!reversing && brakeInput > 0.0f && handbrakeInput < kHandbrakeReleasesBrakes) {
        rigid->AddForce(-forward * brakeForce);
        DrivenLeft().brakeTorque = brakeInput * brakeTorque;
        DrivenRight().brakeTorque = brakeInput * brakeTorque;
        DrivenLeft().motorTorque = 0.0f;
        DrivenRight().motorTorque = 0.0f;
    } else {
        for (int i = 0; i < 4; ++i) Wheel(i).brakeTorque = 0.0f;
    }
    if (handbrakeInput > 0.0f) {
        Wheel(RL).brakeTorque = handbrakeInput * handbrakeTourque;
        Wheel(RR).brakeTorque = handbrakeInput * handbrakeTourque;
    }
    // Rolling with no pedal pressed: the car slowly comes to rest.
    if (motorInput == 0.0f && brakeInput == 0.0f && Vec::Magnitude(rigid->velocity()) > 1.0f)
        rigid->AddForce(forward * (velocityDir.z < 0.01f ? kCoastingResistance : -kCoastingResistance));
    if (engine::SceneObject* lights = brakelightGroup.get()) lights->SetActive(brakeInput > 0.3f);
}

void Car_Controller::SteerHelper() {
    engine::WheelHit hit;
    for (int i = 0; i < 4; ++i) {
        Wheel(i).GetGroundHit(hit);
        if (hit.normal == Vector3(0.0f)) return;  // a wheel in the air: leave the car alone
    }
    const float yaw = engine::Quat::Yaw(transform().rotation());
    // Across the 0/360 seam the difference is large and the step is skipped.
    if (std::fabs(currentRotation - yaw) < 10.0f) {
        const float turn = (yaw - currentRotation) * steerHelper * 0.5f;
        rigid->SetVelocity(engine::Quat::AngleAxis(turn, Vec::Up()) * rigid->velocity());
    }
    currentRotation = yaw;
}

void Car_Controller::Traction() {
    engine::WheelFrictionCurve curve = DrivenLeft().sidewaysFriction;
    curve.stiffness = 1.0f + traction;
    DrivenLeft().sidewaysFriction = curve;
    DrivenRight().sidewaysFriction = curve;
}

void Car_Controller::UpdateSteering() {
    // Full lock at rest, steerAtTopSpeed of it at top speed (three quarters by default, half at twice top speed).
    const float t = topSpeed > 0.0f ? Mathf::Clamp(currentSpeed / topSpeed, 0.0f, 2.0f) : 0.0f;
    currentSteerAngle = maxSteerAngle * std::max(1.0f - (1.0f - steerAtTopSpeed) * t, 0.5f * steerAtTopSpeed);
    const float angle = Mathf::Clamp(steerInput * currentSteerAngle, -maxSteerAngle, maxSteerAngle);
    Wheel(FL).steerAngle = angle;
    Wheel(FR).steerAngle = angle;
}

void Car_Controller::DetectReversing() {
    // Takes effect from the next step: this step's torques used the previous state.
    if (brakeInput > 0.0f && velocityDir.z <= 0.01f) {
        reversing = true;
        speedLimit = maxReverseSpeed;
    } else {
        reversing = false;
        speedLimit = topSpeed;
    }
}

void Car_Controller::TurnSteeringWheel() {
    engine::Transform* wheel = steeringWheel.get();
    if (!wheel || engine::Engine::ShowsNothing()) return;  // it turns only to be seen
    const engine::Quaternion target =
        transform().rotation() * engine::Quat::Euler(10.0f, 0.0f, -2.0f * Wheel(FL).steerAngle);
    wheel->SetRotation(engine::Quat::Slerp(wheel->rotation(), target, 5.0f * engine::Time::fixedDeltaTime()));
}

void Car_Controller::Boost() {
    if (currentSpeed < speedLimit && motorInput > 0.0f) rigid->AddForce(transform().forward() * boost);
}

void Car_Controller::Slipstream() {
    // The pull needs speed and throttle: without them the probe would change nothing, so it is not cast.
    if (currentSpeed <= 40.0f || motorInput <= 0.0f) return;
    const Vector3 origin = transform().position() + Vec::Up() * slipstreamRayHeight;
    // Only another car pulls: with no body but our own along the probe, the cast could find none.
    if (!engine::Physics::RayMeetsBodyBounds(origin, transform().forward(), slipstreamRayLength, rigid.get())) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, transform().forward(), hit, slipstreamRayLength)) return;
    const engine::SceneObject* hitObject = hit.gameObject.get();
    const engine::SceneObject* root = hit.root.get();
    if (!hitObject || !root || root == &transform().root()->gameObject()) return;  // our own body
    static const int ignoreLayer = engine::LayerMask::NameToLayer("IgnoreCollision");
    if (hitObject->layer() == ignoreLayer) return;
    if (!root->GetComponent<Statistics>()) return;  // not a racer
    rigid->AddForce(transform().forward() * slipstreamStrength, engine::ForceMode::Acceleration);
}

void Car_Controller::Nitro() {
    const float dt = engine::Time::fixedDeltaTime();
    const bool burning = usingNitro && nitroCapacity > 0.0f && motorInput > 0.0f;
    if (burning) {
        if (RaceUI* display = RaceUI::instance.get()) display->ZeroNitro = true;
        topSpeed = nitroTopSpeed;
        nitroCapacity = Mathf::MoveTowards(nitroCapacity, 0.0f, nitroDepletionRate * dt);
        rigid->AddForce(transform().forward() * nitroStrength, engine::ForceMode::Acceleration);
    } else {
        topSpeed = topspeedCache;
        // Holding the request with an empty tank burns nothing and refills nothing.
        if (!usingNitro && nitroRegenerationRate > 0.0f)
            nitroCapacity = Mathf::MoveTowards(nitroCapacity, 1.0f, nitroRegenerationRate * dt);
    }
    NitroEffects(burning, dt);
}

void Car_Controller::NitroEffects(bool burning, float dt) {
    if (engine::AudioSource* source = nitroAudioSource.get()) {
        if (burning) {
            if (!source->isPlaying() && source->isActiveAndEnabled() && source->clip) source->Play();
            source->volume = Mathf::Lerp(source->volume, 1.0f, 2.0f * dt);
            source->pitch = Mathf::Lerp(source->pitch, 1.5f, 2.0f * dt);
        } else {
            // Fades out but keeps playing, ready for the next burst.
            source->volume = Mathf::Lerp(source->volume, 0.0f, 2.0f * dt);
            source->pitch = Mathf::Lerp(source->pitch, 1.0f, 2.0f * dt);
        }
    }
    if (!burning) return;
    if (engine::SceneObject* group = nitroGroup.get())
        for (engine::Transform* child : group->transform().children())
            if (auto* flame = child->gameObject().GetComponent<engine::ParticleSystem>()) flame->Emit(1);
}

void Car_Controller::SpeedLimiter() {
    if (currentSpeed <= speedLimit) return;
    const Vector3 direction = Vec::Normalized(rigid->velocity());  // zero below 1e-5 m/s
    rigid->SetVelocity(direction * (speedLimit / SpeedFactor()));
    DrivenLeft().motorTorque = 0.0f;
    DrivenRight().motorTorque = 0.0f;
}

void Car_Controller::ApplyDownforce() {
    rigid->AddForce(-transform().up() * downforce * Vec::Magnitude(rigid->velocity()));
}

void Car_Controller::StabilizerBars() {
    AntiRoll(Wheel(FL), Wheel(FR));
    AntiRoll(Wheel(RL), Wheel(RR));
    // Yaw assist: accelerating through a turn swings the nose into it.
    if (Wheel(RL).isGrounded() && currentSpeed > 5.0f)
        rigid->AddRelativeTorque(Vec::Up() * (steerInput * motorInput * yawAssist));
}

void Car_Controller::AntiRoll(engine::WheelCollider& left, engine::WheelCollider& right) {
    engine::WheelHit hit;
    // Travel 0 = fully compressed, 1 = fully extended (or in the air).
    auto travel = [&hit](engine::WheelCollider& wheel, bool& grounded) {
        grounded = wheel.GetGroundHit(hit);
        if (!grounded || wheel.suspensionDistance <= 0.0f) return 1.0f;
        const float y = LocalHeight(wheel.transform(), hit.point);
        return (-y - wheel.radius) / wheel.suspensionDistance;
    };
    bool leftGrounded = false, rightGrounded = false;
    const float travelL = travel(left, leftGrounded);
    const float travelR = travel(right, rightGrounded);
    const float force = (travelL - travelR) * antiRollAmount;
    if (leftGrounded) rigid->AddForceAtPosition(left.transform().up() * -force, left.transform().position());
    if (rightGrounded) rigid->AddForceAtPosition(right.transform().up() * force, right.transform().position());
}

void Car_Controller::CalculateVelocityDirection() {
    velocityDir = transform().InverseTransformDirection(rigid->velocity());
}

// ---- contacts ----------------------------------------------------------------------------------------------

void Car_Controller::OnCollisionEnter(const engine::Collision& collision) {
    // The contact names the part that touched (a car's body box); the racer's tag is on the car itself, the
    // object of its rigid body. Static geometry has no body: its own object carries the tag.
    const engine::RigidBody* otherBody = collision.rigidbody.get();
    const engine::SceneObject* other = otherBody ? &otherBody->gameObject() : collision.gameObject.get();
    if (other && other->CompareTag("Opponent")) engine::Log::Info("collided with opponent");
    if (Vec::Magnitude(collision.relativeVelocity) < kCrashSpeed) return;
    SoundManager* sound = SoundManager::instance.get();
    if (!sound || crashSounds.empty()) return;
    for (const engine::ContactPoint& contact : collision.contacts()) {
        const auto& clip =
            crashSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(crashSounds.size())))];
        sound->PlayClip(clip, contact.point, kCrashVolume, kCrashMinDistance);
    }
}

void Car_Controller::RemapRefs(engine::RefRemap& remap) {
    remap(FL_Wheel);
    remap(FR_Wheel);
    remap(RL_Wheel);
    remap(RR_Wheel);
    remap(wheeltransformList);
    remap(FL_WheelCollider);
    remap(FR_WheelCollider);
    remap(RL_WheelCollider);
    remap(RR_WheelCollider);
    remap(wheelcolliderList);
    remap(wheelsComponent);
    remap(rigid);
    remap(engineAudioSource);
    remap(nitroAudioSource);
    remap(brakelightGroup);
    remap(steeringWheel);
    remap(nitroGroup);
    remap(mydrifter);
}

}  // namespace Trelvik
