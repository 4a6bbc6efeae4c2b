/*
 * Gives one component's mass, drag, motion and force calls a single interface, whether or not a
 * Bullet body stands behind it. Settings live in the component's fields, and changes to mass,
 * centre of mass, kinematic state, gravity or constraints are also announced to the world that
 * holds the record. Velocities go straight to the Bullet body when there is one and to the fields
 * otherwise, while forces without one are dropped. Poses are read from Bullet only while the
 * record is not dirty, and from the Transform until then. Vector and rotation inputs pass through
 * Refuse() before they can reach either side.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Enough for velocities, forces and sleep state, which need a Bullet body but not an up-to-date
// pose; pose reads go through Built() instead.
btRigidBody* Live(BodyRecord* r) {
    return r ? r->rigid.get() : nullptr;
}
// The Bullet pose is only meaningful once the body has been built from its colliders.
bool Built(const BodyRecord* r) {
    // Callers use rigid after this without a null check, so a record that is not dirty must own a
    // Bullet body.
    return r && !r->dirty;
}
}  // namespace

// The velocities are read through the accessors because the setters leave the fields untouched
// while a Bullet body exists, so the source's fields may be stale. The record is not copied: it
// belongs to the source's own body.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      maxAngularVelocity_(o.maxAngularVelocity_),
      hasCustomCenterOfMass_(o.hasCustomCenterOfMass_),
      customCenterOfMass_(o.customCenterOfMass_),
      isKinematic_(o.isKinematic_),
      useGravity_(o.useGravity_),
      constraints_(o.constraints_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

// Covers a component destroyed while it still holds a record.
RigidBody::~RigidBody() {
    if (record_) record_->world->RemoveBody(*this);
}

// With no current subsystem the component stays without a record: setters still fill the fields,
// and MovePosition() and MoveRotation() act on the Transform directly.
void RigidBody::OnEnable() {
    if (PhysicsSubsystem* s = PhysicsSubsystem::Current()) s->world().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (record_) record_->world->RemoveBody(*this);
}

// Returns true when the caller must drop the value. Both overloads share one flag, so a component
// logs only its first bad input, whatever kind it was, and a bad value sent every frame cannot
// flood the log.
bool RigidBody::Refuse(const char* what, const Vector3& v) {
    if (IsFinite(v)) return false;
    if (!reportedBadInput_) {
        reportedBadInput_ = true;
        Log::Error("RigidBody '" + gameObject().name() + "': ignored a non-finite " + what);
    }
    return true;
}

bool RigidBody::Refuse(const char* what, const Quaternion& q) {
    // A rotation of almost no length is turned away too, since callers normalize it and would
    // divide by nearly zero.
    if (IsFinite(q) && glm::length(q) > 1e-6f) return false;
    if (!reportedBadInput_) {
        reportedBadInput_ = true;
        Log::Error("RigidBody '" + gameObject().name() + "': ignored a non-finite " + what);
    }
    return true;
}

// ---- settings ----------------------------------------------------------------------------------------------

void RigidBody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0) {
        Log::Error("RigidBody '" + gameObject().name() + "': mass must be a positive number, got " +
                   std::to_string(mass));
        return;
    }
    mass_ = mass;
    // The mass is not set on the Bullet body here; the record is marked for the world to deal
    // with.
    if (record_) record_->world->MarkBodyDirty(*record_);
}

void RigidBody::SetDrag(float drag) {
    // A negative drag becomes 0 (-0.5 gives 0); NaN or infinity leaves the old value.
    if (std::isfinite(drag)) drag_ = std::max(0.0f, drag);
}

void RigidBody::SetAngularDrag(float drag) {
    if (std::isfinite(drag)) angularDrag_ = std::max(0.0f, drag);
}

void RigidBody::SetMaxAngularVelocity(float radiansPerSecond) {
    // Infinity is accepted here, unlike for drag, and amounts to no limit; only NaN is ignored.
    if (!std::isnan(radiansPerSecond)) maxAngularVelocity_ = std::max(0.0f, radiansPerSecond);
}

Vector3 RigidBody::centerOfMass() const {
    // A custom centre answers at once, even before the record has caught up with it.
    if (hasCustomCenterOfMass_) return customCenterOfMass_;
    return record_ ? record_->centerOfMass : Vector3(0.0f);
}

void RigidBody::SetCenterOfMass(const Vector3& local) {
    if (Refuse("centre of mass", local)) return;
    hasCustomCenterOfMass_ = true;
    customCenterOfMass_ = local;
    if (record_) record_->world->MarkBodyDirty(*record_);
}

void RigidBody::ResetCenterOfMass() {
    hasCustomCenterOfMass_ = false;
    if (record_) record_->world->MarkBodyDirty(*record_);
}

Vector3 RigidBody::worldCenterOfMass() const {
    // Bullet places a body's origin at its centre of mass, so no offset is needed here.
    if (Built(record_)) return FromBt(record_->rigid->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass());
}

Vector3 RigidBody::inertiaTensor() const {
    return record_ ? record_->inertia : Vector3(1.0f);
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (record_) record_->world->BodySettingsChanged(*record_);
}

void RigidBody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (record_) record_->world->BodySettingsChanged(*record_);
}

void RigidBody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (record_) record_->world->BodySettingsChanged(*record_);
}

// ---- motion ------------------------------------------------------------------------------------------------

Vector3 RigidBody::velocity() const {
    if (btRigidBody* rb = Live(record_)) return FromBt(rb->getLinearVelocity());
    return velocity_;
}

void RigidBody::SetVelocity(const Vector3& v) {
    if (Refuse("velocity", v)) return;
    if (btRigidBody* rb = Live(record_)) {
        // The factor removes motion along locked axes: with (1, 0, 1), a velocity of (3, 5, 0)
        // becomes (3, 0, 0).
        rb->setLinearVelocity(ToBt(v) * rb->getLinearFactor());
        // Zero does not wake the body, so stopping one that sleeps leaves it asleep.
        if (v != Vector3(0.0f)) rb->activate();
    } else {
        velocity_ = v;
    }
}

Vector3 RigidBody::angularVelocity() const {
    if (btRigidBody* rb = Live(record_)) return FromBt(rb->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
    if (Refuse("angular velocity", w)) return;
    if (btRigidBody* rb = Live(record_)) {
        rb->setAngularVelocity(ToBt(w) * rb->getAngularFactor());
        if (w != Vector3(0.0f)) rb->activate();
    } else {
        angularVelocity_ = w;
    }
}

Vector3 RigidBody::position() const {
    if (Built(record_)) {
        Vector3 p;
        Quaternion q;
        // Bullet's origin is the centre of mass, so the object's position has to be converted back
        // from it.
        PhysicsWorld::ObjectPoseFromBody(*record_, record_->rigid->getWorldTransform(), p, q);
        return p;
    }
    return transform().position();
}

Quaternion RigidBody::rotation() const {
    if (Built(record_)) return glm::normalize(FromBt(record_->rigid->getWorldTransform().getRotation()));
    return transform().rotation();
}

namespace {
// Teleports the object: Transform first, then the Bullet pose derived from it. Velocities are
// kept. If the record is not built, only the Transform moves.
void Place(RigidBody& body, BodyRecord* r, const Vector3& p, const Quaternion& q) {
    Transform& t = body.transform();
    t.SetPositionAndRotation(p, q);
    t.ClearPreviousWorldPose();
    if (!Built(r)) return;
    btRigidBody& rb = *r->rigid;
    const btTransform pose = PhysicsWorld::BodyTransformFromObject(*r, t.position(), t.rotation());
    rb.setWorldTransform(pose);
    // Bullet interpolates from this second pose, so leaving it behind would blend from the old
    // place.
    rb.setInterpolationWorldTransform(pose);
    // Forced, because a plain activate() does nothing on a kinematic body.
    rb.activate(true);
    r->transformVersion = t.version();
    // Ray casts skip bodies by their broadphase bounds, so these must follow the move at once.
    if (r->proxy.inWorld) r->world->dynamics().updateSingleAabb(&rb);
}
}  // namespace

void RigidBody::SetPosition(const Vector3& p) {
    if (Refuse("position", p)) return;
    Place(*this, record_, p, rotation());
}

void RigidBody::SetRotation(const Quaternion& q) {
    if (Refuse("rotation", q)) return;
    Place(*this, record_, position(), glm::normalize(q));
}

void RigidBody::MovePosition(const Vector3& p) {
    if (Refuse("position", p)) return;
    if (!record_) {
        transform().SetPosition(p);
        return;
    }
    // Only stores the target in the record, so position() does not change here; a second call
    // before it is used replaces the first.
    record_->hasMovePosition = true;
    record_->movePosition = p;
}

void RigidBody::MoveRotation(const Quaternion& q) {
    if (Refuse("rotation", q)) return;
    if (!record_) {
        transform().SetRotation(q);
        return;
    }
    record_->hasMoveRotation = true;
    record_->moveRotation = glm::normalize(q);
}

// ---- forces ------------------------------------------------------------------------------------------------

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    if (Refuse("force", force)) return;
    btRigidBody* rb = Live(record_);
    // A zero force returns before activate(), so it cannot keep a resting body awake.
    if (!rb || isKinematic_ || force == Vector3(0.0f)) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so this cancels it: 2 m/s² on 1200 kg is applied as 2400 N.
            rb->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Set directly, so the axis locks that Bullet's force and impulse calls apply
            // themselves must be applied here.
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
            break;
    }
    rb->activate();
}

void RigidBody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (Refuse("force", force) || Refuse("force position", worldPoint)) return;
    btRigidBody* rb = Live(record_);
    if (!rb || isKinematic_ || force == Vector3(0.0f)) return;
    const btVector3 f = ToBt(force);
    // Bullet expects the point relative to the centre of mass, in world axes. A force (0, 0, 10)
    // at arm (1, 0, 0) adds the torque (0, -10, 0).
    const btVector3 arm = ToBt(worldPoint) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            rb->applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            rb->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass makes the linear change equal f; the spin still depends on the arm
            // and the inertia.
            rb->applyImpulse(f * mass_, arm);
            break;
    }
    rb->activate();
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (Refuse("torque", torque)) return;
    btRigidBody* rb = Live(record_);
    if (!rb || isKinematic_ || torque == Vector3(0.0f)) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // Torque that gives this angular acceleration: the world inertia times it.
            const btMatrix3x3& basis = rb->getWorldTransform().getBasis();
            // Vector times matrix multiplies by the transpose, which for a rotation is its
            // inverse.
            const btVector3 local = t * basis;  // into body axes
            const btVector3 inertia = rb->getLocalInertia();
            // Inertia is diagonal in body axes, so it is a product per component: (0, 3, 0) with
            // inertia (2, 4, 1) gives (0, 12, 0), then turned back to world axes.
            rb->applyTorque(basis * (local * inertia));
            break;
        }
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
    rb->activate();
}

void RigidBody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
    // Adds the spin's share at the point: turning at (0, 2, 0), a point at arm (1, 0, 0) gains (0,
    // 0, -2).
    if (btRigidBody* rb = Live(record_))
        return FromBt(rb->getVelocityInLocalPoint(ToBt(worldPoint) - rb->getCenterOfMassPosition()));
    return velocity_;
}

bool RigidBody::IsSleeping() const {
    btRigidBody* rb = Live(record_);
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    btRigidBody* rb = Live(record_);
    if (!rb || isKinematic_) return;
    // Cleared first, so the body does not resume its old motion when woken.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    // Forced, so it also reaches kinematic bodies.
    if (btRigidBody* rb = Live(record_)) rb->activate(true);
}

}  // namespace engine
