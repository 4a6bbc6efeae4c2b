#pragma once
// RigidBody: makes its object move under forces, gravity and contacts. Its colliders are those on its object and
// below it (down to the next body); WheelColliders below it drive it.
//
// Every physics step the object's transform is set to the simulated pose, and the pose before the step is kept
// as the transform's previous pose so the renderer can draw in between. Game code that moves the transform itself
// between steps teleports the body there (its velocity is kept).
//
// Units: metres, kilograms, seconds; angular velocity in radians per second. Constraints lock world axes.
// A non-finite force, velocity or pose handed to a body is refused with one error for that body; if the
// simulation itself ever produces one, the body goes back to its last good state.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsWorld;
struct BodyRecord;

class RigidBody final : public Component {
    BR_COMPONENT(RigidBody)
public:
    RigidBody() = default;
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular drag: each step the velocity is divided by (1 + drag × step time).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Centre of mass in the body's own frame. Until set, it is the volume-weighted centre of the colliders.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments about the centre of mass (kg m²), along the body's axes.
    Vector3 inertiaTensor() const;

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // Direct placement (a teleport): the body and its transform are there at once, velocity kept.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Moves to the pose over the next physics step: a kinematic body sweeps there (pushing what it meets and drawn
    // smoothly); a dynamic body is placed there with its velocity kept.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // Velocity of a point fixed to the body, in world space.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool Refuse(const char* what, const Vector3& v);
    bool Refuse(const char* what, const Quaternion& q);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool hasCustomCenterOfMass_ = false;
    Vector3 customCenterOfMass_{0, 0, 0};
    bool isKinematic_ = false;
    bool useGravity_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Held here while the body is not in a world.
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    bool reportedBadInput_ = false;
    BodyRecord* record_ = nullptr;  // the world's bookkeeping; never copied
};

}  // namespace engine
