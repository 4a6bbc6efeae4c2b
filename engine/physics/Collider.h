#pragma once
// Collider: a shape on a scene object that other shapes bump into, or (isTrigger) a volume that only reports who
// is inside it. A collider moves with the nearest RigidBody on its object or above it (all the colliders of one
// body make one compound shape); with no body above it, it is static track geometry.
//
// The collider's object layer decides what it meets (Physics::IgnoreLayerCollision). Shapes are built lazily,
// before the next physics step or query, from the collider's settings and its object's scale at that moment;
// changing a setting rebuilds the shape, changing the object's scale alone does not. Moving a static collider's
// own transform moves it; moving only a parent of a static collider does not (give moving geometry a kinematic
// body). Re-parenting a collider under a different body takes effect when it is next enabled.
//
// Trigger hooks: OnTriggerEnter/Stay/Exit(Collider& other) reach every component of the trigger's object and of
// its body's object, and likewise on the other side. A trigger fires once per entry of each other shape: all the
// parts of one compound body count as one. A collider that is disabled, deactivated or destroyed inside a trigger
// just stops overlapping: neither side hears an exit for it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
struct ColliderRecord;
struct ColliderShape;

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's own frame (scaled with the object).
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    // The surface this collider is made of; null = plain (friction 0.6, no bounce).
    const std::shared_ptr<const PhysicMaterial>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<const PhysicMaterial> material);

    // The body this collider moves with, or null for static geometry.
    RigidBody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Internal: the shape in the collider's own frame (centre and object scale applied), or null after logging why
    // the authored data can't make one. onBody: the shape will move with a body.
    virtual std::unique_ptr<ColliderShape> BuildShape(const Vector3& scale, bool onBody) const = 0;

protected:
    // A setting changed: rebuild the shape before the next step or query.
    void MarkChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vector3 center_{0, 0, 0};
    std::shared_ptr<const PhysicMaterial> material_;
    ColliderRecord* record_ = nullptr;  // the world's bookkeeping; never copied
};

}  // namespace engine
