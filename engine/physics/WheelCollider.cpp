/*
 * Registers a wheel with the physics world on enable, and turns its stored step state into a
 * ground hit, rpm and a drawing pose. No forces are computed here. PhysicsWorld and VehicleSolver,
 * as friends, can write that state directly.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Runtime state is left at its defaults, so a copy starts unregistered, airborne and without spin.
WheelCollider::WheelCollider(const WheelCollider& o)
    : Component(o),
      mass(o.mass),
      radius(o.radius),
      wheelDampingRate(o.wheelDampingRate),
      suspensionDistance(o.suspensionDistance),
      forceAppPointDistance(o.forceAppPointDistance),
      center(o.center),
      suspensionSpring(o.suspensionSpring),
      forwardFriction(o.forwardFriction),
      sidewaysFriction(o.sidewaysFriction),
      motorTorque(o.motorTorque),
      brakeTorque(o.brakeTorque),
      steerAngle(o.steerAngle) {}

WheelCollider::~WheelCollider() {
    if (world_) world_->RemoveWheel(*this);
}

void WheelCollider::OnEnable() {
    if (PhysicsSubsystem* s = PhysicsSubsystem::Current()) s->world().AddWheel(*this);
}

void WheelCollider::OnDisable() {
    if (world_) world_->RemoveWheel(*this);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) {
        hit = WheelHit{};
        return false;
    }
    hit = hit_;
    return true;
}

float WheelCollider::rpm() const {
    return angularVelocity_ * 60.0f / (2.0f * Mathf::PI);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const float travel = std::max(0.0f, suspensionDistance);
    const float drop = grounded_ ? travel - compression_ : travel;
    // With 0.3 of travel and 0.1 compressed, the centre sits 0.2 below center; airborne, 0.3.
    position = t.TransformPoint(center) - t.up() * drop;
    // Spin applies first, then steering, then the object's rotation, so the axle turns with the
    // steering.
    rotation = t.rotation() * Quat::AngleAxis(steerAngle, Vec::Up()) * Quat::AngleAxis(spinAngle_, Vec::Right());
}

RigidBody* WheelCollider::attachedRigidbody() const {
    if (body_) return body_->body;
    return hasOwner() ? gameObject().GetComponentInParent<RigidBody>() : nullptr;
}

}  // namespace engine
