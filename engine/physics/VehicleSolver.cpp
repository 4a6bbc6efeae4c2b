#include "engine/physics/VehicleSolver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {
namespace {
// Slips are measured against at least this ground speed (m/s), so a car at rest shows no slip from noise.
constexpr float kSlipFloor = 1.0f;
// Below this ground speed (m/s) a tyre may hold with up to its peak grip, whatever its slip: no creeping.
constexpr float kHoldSpeed = 1.0f;
// Passes over the wheels of one body; each wheel solves itself exactly, the passes settle how they share.
constexpr int kPasses = 4;
// Past full compression the stop also pushes the wheel back out, gently.
constexpr float kStopPushOut = 0.1f;
constexpr float kStopMaxSpeed = 1.0f;

float MoveTowards(float v, float target, float maxDelta) {
    if (std::fabs(target - v) <= maxDelta) return target;
    return v + (target > v ? maxDelta : -maxDelta);
}

float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool SameBits(const btVector3& a, const btVector3& b) {
    return SameBits(a.x(), b.x()) && SameBits(a.y(), b.y()) && SameBits(a.z(), b.z());
}

float InverseMassAlong(float invMass, const btMatrix3x3& invInertia, const btVector3& arm, const btVector3& dir) {
    const btVector3 t = arm.cross(dir);
    return invMass + t.dot(invInertia * t);
}

// Non-finite driving inputs are dropped (once reported): one bad number must not wreck the car.
float Sane(float value, WheelCollider& w, const char* what, bool& reported) {
    if (std::isfinite(value)) return value;
    if (!reported) {
        reported = true;
        Log::Error("WheelCollider '" + w.gameObject().name() + "': ignored a non-finite " + what);
    }
    return 0.0f;
}
}  // namespace

void VehicleSolver::Reserve(size_t wheels) {
    if (contacts_.size() < wheels) contacts_.resize(wheels);
}

btVector3 VehicleSolver::ContactVelocity(const Contact& c, const btVector3& linear, const btVector3& angular) const {
    return linear + angular.cross(c.arm) - c.groundVelocity;
}

void VehicleSolver::Step(PhysicsWorld& world, BodyRecord& body, float dt) {
    btRigidBody& rb = *body.rigid;
    const bool dynamic = !body.body->isKinematic();
    const int count = static_cast<int>(body.wheels.size());
    Reserve(body.wheels.size());

    // Driver input wakes a resting car.
    bool input = false;
    for (int i = 0; i < count; ++i) {
        WheelCollider& w = *body.wheels[static_cast<size_t>(i)];
        w.motorTorque = Sane(w.motorTorque, w, "motor torque", w.reportedBadInput_);
        w.brakeTorque = std::max(0.0f, Sane(w.brakeTorque, w, "brake torque", w.reportedBadInput_));
        w.steerAngle = Sane(w.steerAngle, w, "steer angle", w.reportedBadInput_);
        if (w.motorTorque != 0 || w.brakeTorque != w.lastBrakeTorque_ || w.steerAngle != w.lastSteerAngle_)
            input = true;
        w.lastBrakeTorque_ = w.brakeTorque;
        w.lastSteerAngle_ = w.steerAngle;
    }
    if (dynamic && input) rb.activate();
    if (dynamic && !rb.isActive()) {
        // Asleep: the wheels keep their last contact and stand still.
        for (WheelCollider* w : body.wheels) w->angularVelocity_ = 0;
        return;
    }

    invMass_ = rb.getInvMass();
    invInertia_ = rb.getInvInertiaTensorWorld();
    linearFactor_ = rb.getLinearFactor();
    angularFactor_ = rb.getAngularFactor();
    for (int i = 0; i < count; ++i) {
        Contact& c = contacts_[static_cast<size_t>(i)];
        c.wheel = body.wheels[static_cast<size_t>(i)];
        c.grounded = Sense(world, body, c, dt, dynamic);
    }

    if (dynamic) {
        SolveTyres(body, count, dt);
    } else {
        // Carried by a kinematic body (a replay): the wheels just roll with the ground.
        for (int i = 0; i < count; ++i) {
            Contact& c = contacts_[static_cast<size_t>(i)];
            WheelCollider& w = *c.wheel;
            const btVector3 v = rb.getVelocityInLocalPoint(c.arm) - c.groundVelocity;
            w.angularVelocity_ = c.grounded ? v.dot(c.forward) / c.radius : w.angularVelocity_;
            w.hit_.forwardSlip = 0;
            w.hit_.sidewaysSlip = 0;
        }
    }
    for (WheelCollider* w : body.wheels) {
        if (!std::isfinite(w->angularVelocity_)) w->angularVelocity_ = 0;
        w->spinAngle_ = std::fmod(w->spinAngle_ + w->angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);
        if (w->spinAngle_ < 0) w->spinAngle_ += 360.0f;
    }
}

bool VehicleSolver::Sense(PhysicsWorld& world, BodyRecord& body, Contact& c, float dt, bool dynamic) {
    WheelCollider& w = *c.wheel;
    btRigidBody& rb = *body.rigid;
    const Transform& t = w.transform();
    const Vector3 upV = t.up();
    const btVector3 up = ToBt(upV);
    const btVector3 origin = ToBt(t.TransformPoint(w.center));
    c.radius = std::max(0.01f, w.radius);
    c.inertia = std::max(1e-3f, 0.5f * std::max(0.0f, w.mass) * c.radius * c.radius);
    c.up = up;
    const float travel = std::max(0.0f, w.suspensionDistance);
    const float length = travel + c.radius;

    WheelRayHit hit;
    const uint32_t mask = world.layers().MaskOf(w.gameObject().layer());
    const bool touching = world.WheelRay(body, origin, origin - up * length, mask, hit) && hit.normal.dot(up) > 0.05f;
    if (!touching) {
        w.grounded_ = false;
        w.compression_ = 0;
        w.hit_ = WheelHit{};
        c.load = 0;
        return false;
    }

    const float x = length - hit.fraction * length;  // compression, past `travel` when bottomed out
    c.point = hit.point;
    c.normal = hit.normal;
    c.groundCollider = hit.collider;
    c.arm = c.point + up * w.forceAppPointDistance - rb.getCenterOfMassPosition();
    c.ground = nullptr;
    c.groundVelocity = btVector3(0, 0, 0);
    if (const btRigidBody* g = btRigidBody::upcast(hit.object)) {
        c.groundArm = c.point - g->getCenterOfMassPosition();
        c.groundVelocity = g->getVelocityInLocalPoint(c.groundArm);
        if (!g->isStaticOrKinematicObject()) c.ground = const_cast<btRigidBody*>(g);
    }

    // Suspension: spring beyond the target plus damper, never pulling.
    const btVector3 relative = rb.getVelocityInLocalPoint(c.arm) - c.groundVelocity;
    const float compressionSpeed = -relative.dot(up);
    const float springX = std::min(x, travel);
    const SuspensionSpring& s = w.suspensionSpring;
    float force =
        s.spring * (springX - std::clamp(s.targetPosition, 0.0f, 1.0f) * travel) + s.damper * compressionSpeed;
    if (!std::isfinite(force) || force < 0) force = 0;

    // Bottomed out: the stop takes whatever the spring could not, at once.
    float stop = 0;
    if (dynamic && x > travel) {
        const btVector3 arm = c.point - rb.getCenterOfMassPosition();
        const float k = InverseMassAlong(invMass_, invInertia_, arm, up);
        const float pushOut = std::min(kStopPushOut * (x - travel) / dt, kStopMaxSpeed);
        const float j = (compressionSpeed + pushOut) / k;
        if (j > 0 && std::isfinite(j)) {
            rb.applyImpulse(up * j, arm);
            if (c.ground) {
                c.ground->applyImpulse(-up * j, c.groundArm);
                c.ground->activate();
            }
            stop = j;
        }
    }
    c.load = force + stop / dt;
    if (dynamic) {
        // The ground pushes back along its normal: pushing along the wheel's own up axis would, on a body sitting
        // nose-down on its springs, leave a push along the road that free-rolling tyres do not resist, and a
        // parked car would creep.
        rb.applyForce(hit.normal * force, c.arm);
        if (c.ground) {
            c.ground->applyForce(-hit.normal * force, c.groundArm);
            c.ground->activate();
        }
    }

    // The tyre's axes along the ground.
    const Vector3 steered = Quat::AngleAxis(w.steerAngle, upV) * t.forward();
    btVector3 forward = ToBt(steered);
    forward -= c.normal * c.normal.dot(forward);
    if (forward.length2() < 1e-8f) forward = c.normal.cross(ToBt(t.right())).cross(c.normal);
    c.forward = forward.normalized();
    c.side = c.normal.cross(c.forward);
    c.kForward = InverseMassAlong(invMass_, invInertia_, c.arm, c.forward);
    c.kSide = InverseMassAlong(invMass_, invInertia_, c.arm, c.side);

    w.grounded_ = true;
    w.compression_ = springX;
    w.hit_.point = FromBt(c.point);
    w.hit_.normal = FromBt(c.normal);
    w.hit_.forwardDir = FromBt(c.forward);
    w.hit_.sidewaysDir = FromBt(c.side);
    w.hit_.force = c.load;
    w.hit_.collider = c.groundCollider ? Ref<Collider>(c.groundCollider->collider) : Ref<Collider>();
    return true;
}

void VehicleSolver::SolveLongitudinal(Contact& c, btVector3& linear, btVector3& angular) {
    WheelCollider& w = *c.wheel;
    const float r = c.radius, inertia = c.inertia;
    // The body's speed at the contact with this wheel's own push taken out: each pass re-solves it whole.
    const float vx = ContactVelocity(c, linear, angular).dot(c.forward) - c.forwardImpulse * c.kForward;
    const float spin = c.spin0;
    const float tyreLimit = c.limitForward, brakeLimit = c.brakeLimit;
    float push = 0, spinAfter = spin;
    bool solved = false;
    if (brakeLimit > 0) {
        // Locked and gripping: the brake holds the wheel still and the tyre holds the car.
        const float p = -vx / c.kForward;
        const float brake = p * r - inertia * spin;
        if (std::fabs(p) <= tyreLimit && std::fabs(brake) <= brakeLimit) {
            push = p;
            spinAfter = 0;
            solved = true;
        }
    }
    if (!solved) {
        // Rolling with the road, the brake (if any) dragging against the turning wheel.
        const float turning = spin != 0 ? Sign(spin) : (vx >= 0 ? 1.0f : -1.0f);
        const float brake = -turning * brakeLimit;
        const float p = (spin * r - vx + brake * r / inertia) / (r * r / inertia + c.kForward);
        const float after = spin - p * r / inertia + brake / inertia;
        if (std::fabs(p) <= tyreLimit && (brakeLimit == 0 || after * turning >= 0)) {
            push = p;
            spinAfter = after;
            solved = true;
        }
    }
    if (!solved) {
        // Sliding: the tyre gives all it has against the slip; the brake works the wheel towards standstill.
        const float slip = MoveTowards(spin, 0, brakeLimit / inertia) * r - vx;
        push = Sign(slip) * tyreLimit;
        spinAfter = MoveTowards(spin - push * r / inertia, 0, brakeLimit / inertia);
    }
    const float delta = push - c.forwardImpulse;
    c.forwardImpulse = push;
    linear += c.forward * (delta * invMass_) * linearFactor_;
    angular += (invInertia_ * c.arm.cross(c.forward * delta)) * angularFactor_;
    w.angularVelocity_ = spinAfter;
}

void VehicleSolver::SolveTyres(BodyRecord& body, int count, float dt) {
    btRigidBody& rb = *body.rigid;
    // Where the body is heading by the end of the step without its tyres: gravity, the suspension just applied and
    // whatever the game pushed with this step.
    btVector3 linear = rb.getLinearVelocity() + (rb.getTotalForce() * invMass_ + rb.getGravity() * linearFactor_) * dt;
    btVector3 angular = rb.getAngularVelocity() + invInertia_ * rb.getTotalTorque() * dt;

    for (int i = 0; i < count; ++i) {
        Contact& c = contacts_[static_cast<size_t>(i)];
        WheelCollider& w = *c.wheel;
        float spin = w.angularVelocity_;
        spin = (spin + dt * w.motorTorque / c.inertia) / (1.0f + dt * std::max(0.0f, w.wheelDampingRate) / c.inertia);
        c.brakeLimit = w.brakeTorque * dt;
        c.forwardImpulse = 0;
        c.sideImpulse = 0;
        if (!c.grounded) {
            // In the air the wheel spins freely.
            w.angularVelocity_ = MoveTowards(spin, 0, c.brakeLimit / c.inertia);
            continue;
        }
        c.spin0 = spin;
        w.angularVelocity_ = spin;

        // Grip limits from the slips the tyre would have this step if it did nothing.
        const btVector3 v = ContactVelocity(c, linear, angular);
        const float vx = v.dot(c.forward), vy = v.dot(c.side);
        const float reference = std::max(std::fabs(vx), kSlipFloor);
        const float braked = MoveTowards(spin, 0, c.brakeLimit / c.inertia);
        const float forwardSlip = (braked * c.radius - vx) / reference;
        const float sideSlip = std::atan2(vy, reference);
        const WheelFrictionCurve& fc = w.forwardFriction;
        const WheelFrictionCurve& sc = w.sidewaysFriction;
        const float fx = forwardSlip / std::max(fc.extremumSlip, 1e-3f);
        const float sy = sideSlip / std::max(sc.extremumSlip, 1e-3f);
        const float combined = std::sqrt(fx * fx + sy * sy);
        float gripForward = 0, gripSide = 0;
        if (combined > 1e-6f) {
            gripForward = fc.Evaluate(combined * fc.extremumSlip) * std::fabs(fx) / combined;
            gripSide = sc.Evaluate(combined * sc.extremumSlip) * std::fabs(sy) / combined;
        }
        const float hold = std::clamp(1.0f - std::sqrt(vx * vx + vy * vy) / kHoldSpeed, 0.0f, 1.0f);
        gripForward = std::max(gripForward, fc.Peak() * hold);
        gripSide = std::max(gripSide, sc.Peak() * hold);
        c.limitForward = gripForward * c.load * dt;
        c.limitSide = gripSide * c.load * dt;
    }

    // A pass depends only on the body's velocities and the impulses so far: one that leaves them all exactly as it
    // found them would be repeated exactly by every later pass, so the solve stops there.
    for (int pass = 0; pass < kPasses; ++pass) {
        const btVector3 linearBefore = linear, angularBefore = angular;
        bool changed = false;
        for (int i = 0; i < count; ++i) {
            Contact& c = contacts_[static_cast<size_t>(i)];
            if (!c.grounded) continue;
            const float forwardBefore = c.forwardImpulse, sideBefore = c.sideImpulse;
            SolveLongitudinal(c, linear, angular);
            const float vy = ContactVelocity(c, linear, angular).dot(c.side);
            const float total = std::clamp(c.sideImpulse - vy / c.kSide, -c.limitSide, c.limitSide);
            const float delta = total - c.sideImpulse;
            c.sideImpulse = total;
            linear += c.side * (delta * invMass_) * linearFactor_;
            angular += (invInertia_ * c.arm.cross(c.side * delta)) * angularFactor_;
            changed = changed || !SameBits(forwardBefore, c.forwardImpulse) || !SameBits(sideBefore, c.sideImpulse);
        }
        if (!changed && SameBits(linearBefore, linear) && SameBits(angularBefore, angular)) break;
    }

    for (int i = 0; i < count; ++i) {
        Contact& c = contacts_[static_cast<size_t>(i)];
        if (!c.grounded) continue;
        const btVector3 force = (c.forward * c.forwardImpulse + c.side * c.sideImpulse) / dt;
        if (IsFinite(force)) {
            rb.applyForce(force, c.arm);
            if (c.ground) c.ground->applyForce(-force, c.groundArm);
        }
        // What the tyre is left slipping by after the step.
        WheelCollider& w = *c.wheel;
        const btVector3 v = ContactVelocity(c, linear, angular);
        const float vx = v.dot(c.forward), vy = v.dot(c.side);
        const float reference = std::max(std::fabs(vx), kSlipFloor);
        w.hit_.forwardSlip = (w.angularVelocity_ * c.radius - vx) / reference;
        w.hit_.sidewaysSlip = std::atan2(vy, reference);
    }
}

}  // namespace engine
