/*
 * Connects a collider's settings and lifetime to the physics world. OnEnable registers it, and
 * while record_ is set each accepted change is passed to that record's world; without a record a
 * setter only stores the value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// record_ stays null in the copy, which has to be enabled to get its own.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), center_(other.center_), material_(other.material_) {}

Collider::~Collider() {
    if (record_) record_->world->RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsSubsystem* s = PhysicsSubsystem::Current()) s->world().AddCollider(*this);
}

void Collider::OnDisable() {
    if (record_) record_->world->RemoveCollider(*this);
}

void Collider::MarkChanged() {
    if (record_) record_->world->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkChanged();
}

void Collider::SetCenter(const Vector3& center) {
    if (!IsFinite(center)) {
        Log::Error("Collider '" + (hasOwner() ? gameObject().name() : std::string()) +
                   "': ignored a non-finite centre");
        return;
    }
    center_ = center;
    MarkChanged();
}

void Collider::SetMaterial(std::shared_ptr<const PhysicMaterial> material) {
    material_ = std::move(material);
    MarkChanged();
}

// The body the world has on record wins over the hierarchy, which is searched only when there is
// no record or the record has no body.
RigidBody* Collider::attachedRigidbody() const {
    if (record_ && record_->body) return record_->body->body;
    return hasOwner() ? gameObject().GetComponentInParent<RigidBody>() : nullptr;
}

}  // namespace engine
