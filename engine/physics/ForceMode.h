#pragma once
// ForceMode: how RigidBody::AddForce and AddTorque read their vector.
namespace engine {

enum class ForceMode {
    Force,           // newtons (newton-metres for torque), spread over the next step; depends on mass
    Acceleration,    // metres per second squared over the next step, whatever the mass
    Impulse,         // newton-seconds, applied at once; depends on mass
    VelocityChange,  // metres per second added at once, whatever the mass
};

}  // namespace engine
