#pragma once
// Internal to engine/physics: pushes one body through its WheelColliders each step, before the world steps.
// The model is described on WheelCollider.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <vector>

namespace engine {

class PhysicsWorld;
class WheelCollider;
struct BodyRecord;
struct ColliderRecord;

class VehicleSolver {
public:
    // Makes room for this many wheels on one body (done when wheels join, never during a step).
    void Reserve(size_t wheels);
    void Step(PhysicsWorld& world, BodyRecord& body, float dt);

private:
    // One grounded wheel during a step.
    struct Contact {
        WheelCollider* wheel = nullptr;
        bool grounded = false;
        btVector3 point, normal, up, forward, side;
        btVector3 arm;                  // from the centre of mass to where the forces act
        btRigidBody* ground = nullptr;  // a dynamic body under the wheel, if any
        btVector3 groundArm;
        btVector3 groundVelocity;  // of whatever is under the wheel, at the contact
        ColliderRecord* groundCollider = nullptr;
        float load = 0;     // newtons
        float inertia = 1;  // of the wheel about its axle
        float radius = 0.5f;
        float kForward = 0, kSide = 0;          // inverse effective mass of the body at the contact, along each axis
        float limitForward = 0, limitSide = 0;  // most impulse the tyre may give this step
        float brakeLimit = 0;                   // most angular impulse the brake may give this step
        float spin0 = 0;                        // wheel spin after motor and damping, before tyre and brake
        float forwardImpulse = 0, sideImpulse = 0;
    };

    bool Sense(PhysicsWorld& world, BodyRecord& body, Contact& c, float dt, bool dynamic);
    void SolveTyres(BodyRecord& body, int count, float dt);
    void SolveLongitudinal(Contact& c, btVector3& linear, btVector3& angular);
    btVector3 ContactVelocity(const Contact& c, const btVector3& linear, const btVector3& angular) const;

    std::vector<Contact> contacts_;
    // Body state while solving.
    float invMass_ = 0;
    btMatrix3x3 invInertia_;
    btVector3 linearFactor_, angularFactor_;
};

}  // namespace engine
