#pragma once
// Collision: what a collision hook is told about the other side of a contact. The physics collects contacts
// during its step and delivers them after it, so hooks may destroy things freely (the destroy is deferred).
#include <array>
#include <span>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // points from the other collider towards this one
    float separation = 0;     // negative while the two overlap
};

class Collision {
public:
    static constexpr int kMaxContacts = 8;

    Ref<Collider> collider;       // the other collider (for a compound body: the part that touched first)
    Ref<RigidBody> rigidbody;     // the other collider's body, null for static geometry
    Ref<SceneObject> gameObject;  // the other collider's object
    // Velocity of this side relative to the other when they first touched, taken from before the step that found
    // the contact (after it the solver has already pushed them apart). A car hitting a wall at 20 m/s reads 20.
    Vector3 relativeVelocity{0, 0, 0};
    // Total impulse the solver applied between the two in the last step, newton-seconds.
    Vector3 impulse{0, 0, 0};

    int contactCount() const { return contactCount_; }
    const ContactPoint& GetContact(int index) const { return contacts_[static_cast<size_t>(index)]; }
    std::span<const ContactPoint> contacts() const { return {contacts_.data(), static_cast<size_t>(contactCount_)}; }

    void ClearContacts() { contactCount_ = 0; }
    void AddContact(const ContactPoint& p) {
        if (contactCount_ < kMaxContacts) contacts_[static_cast<size_t>(contactCount_++)] = p;
    }

private:
    std::array<ContactPoint, kMaxContacts> contacts_{};
    int contactCount_ = 0;
};

}  // namespace engine
