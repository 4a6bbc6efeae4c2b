#pragma once
// WheelCollider: one wheel of a vehicle, on a child of the vehicle's RigidBody. It has no shape of its own: each
// physics step, before the world moves, it feels for the ground with a ray and pushes the body through its
// suspension and its tyre.
//
// Frame. The wheel hangs from `center` (in its object's frame, the top of its travel) down its object's -up axis.
// Its rolling direction is the object's forward turned by steerAngle degrees about up (positive = to the right).
//
// Suspension. The ray reaches suspensionDistance + radius. Compression x runs from 0 (fully extended) to
// suspensionDistance (fully compressed). The spring pushes with
//     spring × (x − targetPosition × suspensionDistance) + damper × (compression speed),
// never pulling; the wheel rests below the target by its share of the weight over the spring rate. Beyond full
// compression a hard stop takes the rest of the blow as an impulse (a 10 m drop bottoms out, it doesn't bounce
// the car to the sky). The push acts along the wheel's up axis.
//
// Tyre. At the contact point the ground plane gets a forward axis (rolling direction) and a sideways axis. With
// V = ground speed there along forward, Vs = ground speed sideways and ω r the tread speed:
//     forwardSlip  κ = (ω r − V) / max(|V|, 1 m/s)        +: spinning faster than the road, −1: locked
//     sidewaysSlip α = atan2(Vs, max(|V|, 1 m/s))          radians, + when the contact slides to the right
// A rolling tyre shows a few hundredths; forward slip about 0.4 is a spinning or locked wheel, sideways slip about
// 0.35 (20°) a real slide. Grip comes from forwardFriction and sidewaysFriction (see WheelFrictionCurve) times the
// load on the wheel, combined: the two slips are measured in units of their curve's extremumSlip and the grip of
// their combined length is shared out along them, so a locked or spinning wheel has little sideways grip left (the
// friction ellipse; this is what lets a handbrake turn swing the tail out).
//
// Solving. The grip from the curves is the most force the tyre may give this step. The forces themselves are
// found like contact friction: the tyre pushes just enough to stop the contact slipping, up to that limit, with
// the wheel's spin (inertia mass × radius² / 2), its brake and the body's motion solved together over all wheels of
// the body. So a car stands still on a slope without creeping (below 1 m/s every tyre may hold up to its peak
// grip), a wheel never oscillates about the road speed, and a brake never reverses the spin.
//
// Spin. ω integrates motorTorque, the tyre's reaction, brakeTorque (towards standstill, never past it) and
// wheelDampingRate (a torque proportional to ω). Wheels in the air spin freely under the same torques.
//
// Tuning notes: more `stiffness` on a curve is more grip everywhere; a lower asymptoteValue makes slides looser and
// harder to catch; a smaller extremumSlip makes the tyre respond more sharply. forceAppPointDistance lifts the point
// the tyre forces act at towards the centre of mass, which reduces body roll.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/SuspensionSpring.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
class VehicleSolver;
struct BodyRecord;

class WheelCollider final : public Component {
    BR_COMPONENT(WheelCollider)
public:
    // Settings.
    float mass = 20.0f;                  // kilograms, for the spin inertia (not added to the body)
    float radius = 0.5f;                 // metres
    float wheelDampingRate = 0.25f;      // newton-metres per radian per second
    float suspensionDistance = 0.3f;     // metres of travel
    float forceAppPointDistance = 0.0f;  // metres above the contact point where the forces act
    Vector3 center{0, 0, 0};             // top of the travel, in the wheel object's frame
    SuspensionSpring suspensionSpring;
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::DefaultForward();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::DefaultSideways();

    // Driving, set by the vehicle every step.
    float motorTorque = 0.0f;  // newton-metres, + drives forwards
    float brakeTorque = 0.0f;  // newton-metres, ≥ 0
    float steerAngle = 0.0f;   // degrees, + turns right

    // Results of the last physics step.
    bool isGrounded() const { return grounded_; }
    // False, with every field of hit cleared, while the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    float rpm() const;
    // Wheel centre and orientation, spin and steering included (for drawing the wheel).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // Current suspension compression, 0 (extended) .. suspensionDistance.
    float compression() const { return compression_; }
    RigidBody* attachedRigidbody() const;

    WheelCollider() = default;
    WheelCollider(const WheelCollider& other);
    ~WheelCollider() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class VehicleSolver;

    float angularVelocity_ = 0.0f;  // radians per second
    float spinAngle_ = 0.0f;        // degrees about the axle
    float lastBrakeTorque_ = 0.0f;
    float lastSteerAngle_ = 0.0f;
    bool grounded_ = false;
    float compression_ = 0.0f;
    WheelHit hit_;
    bool reportedBadInput_ = false;
    PhysicsWorld* world_ = nullptr;  // set while registered
    BodyRecord* body_ = nullptr;     // the body it drives, once resolved
};

}  // namespace engine
