#include "game/control/DriftDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/race/ProgressTracker.h"
#include "game/race/WaypointCircuit.h"
#include "game/state/GameData.h"
#include "game/vehicle/Car_Controller.h"

namespace Trelvik {

namespace {

using engine::Mathf;
using engine::Vec;
using engine::Vector3;

// Below this slide (degrees) the car is gripping, not sliding.
constexpr float kSliding = 10.0f;
// Beyond this slide (degrees) the car has spun.
constexpr float kSpun = 70.0f;
// The slowest a slide can be started at, m/s.
constexpr float kSlowestKick = 9.0f;

Vector3 Level(Vector3 v) {
    v.y = 0.0f;
    return v;
}

float DegreesRight(const Vector3& from, const Vector3& to) {
    return Vec::SignedAngle(Level(from), Level(to), Vec::Up());
}

}  // namespace

void DriftDriver::Grip(const Vector3& aim, float speed, float limit) {
    const Car_Controller* car = car_controller.get();
    const float lock = car && car->currentSteerAngle > 1.0f ? car->currentSteerAngle : 30.0f;
    steerVector = transform().InverseTransformPoint(aim);
    targetAngle = std::atan2(steerVector.x, steerVector.z) * Mathf::Rad2Deg;
    throttle = Mathf::Clamp((limit - speed) * 0.5f, -1.0f, 1.0f);
    FeedInput(throttle, throttle, Mathf::Clamp(targetAngle / lock, -1.0f, 1.0f));
}

void DriftDriver::NavigateAI() {
    Car_Controller* car = car_controller.get();
    const engine::RigidBody* body = Body();
    const ProgressTracker* tracker = Tracker();
    WaypointCircuit* route = tracker ? tracker->circuit.get() : nullptr;
    if (!car || !body || !route || gameType != GameData::raceType) {
        OpponentControl::NavigateAI();
        return;
    }
    engine::Transform& me = transform();
    const Vector3 velocity = Level(body->velocity());
    const float speed = Vec::Magnitude(velocity);
    const float along = tracker->progressDistance;
    bend = DegreesRight(route->GetRoutePoint(along).direction, route->GetRoutePoint(along + bendAhead).direction);
    const Vector3 aim = route->GetRoutePosition(along + 8.0f + 0.6f * speed);
    slip = speed > 3.0f ? DegreesRight(velocity, me.forward()) : 0.0f;

    // A bend of bendForSlide or more asks for a slide its way, held until the road has all but straightened.
    const float side = Mathf::Sign(bend);
    if (std::fabs(bend) >= bendForSlide)
        slideSide = side;
    else if (std::fabs(bend) < 0.4f * bendForSlide || side != slideSide)
        slideSide = 0.0f;
    wantedSlip = slideSide * slideAngle;
    // A wall where the car is heading: give up the slide and take the road.
    if (speed > 3.0f) {
        const Vector3 origin = me.position() + Vec::Up() * sensorHeight;
        if (engine::Physics::Raycast(origin, velocity / speed, std::min(wallDistance, 0.8f * speed))) wantedSlip = 0.0f;
    }

    const bool sliding = std::fabs(slip) >= kSliding;
    if (!sliding && wantedSlip == 0.0f) {
        kickTimer = 0.0f;
        Grip(aim, speed, std::fabs(bend) >= 0.5f * bendForSlide ? driftSpeed : straightSpeed);
        return;
    }

    const Car_Controller& c = *car;
    const float lock = c.currentSteerAngle > 1.0f ? c.currentSteerAngle : 30.0f;
    const float pathError = DegreesRight(velocity, aim - me.position());
    const float dt = engine::Time::fixedDeltaTime();
    // Spun round: let go and steer along the travel until the car points the way it goes again.
    if (std::fabs(slip) > kSpun) {
        kickTimer = 0.0f;
        FeedInput(0.0f, 0.0f, -Mathf::Sign(slip));
        return;
    }
    // Throw the tail out, or again when the slide has faded: the wheel into the bend, the handbrake and full
    // throttle for a moment, then a rest before the next stab.
    if (kickTimer < 0.0f) kickTimer = std::min(0.0f, kickTimer + dt);
    const bool faded = slip * slideSide < rekickSlip;
    if (wantedSlip != 0.0f && faded && speed > kSlowestKick && kickTimer == 0.0f) kickTimer = kickSeconds;
    if (kickTimer > 0.0f) {
        kickTimer -= dt;
        if (kickTimer <= 0.0f) kickTimer = -2.0f * kickSeconds;
        FeedInput(1.0f, 0.0f, slideSide);
        car->handbrakeInput = reverse ? 0.0f : 1.0f;
        return;
    }

    // Hold the slide: steer along the travel, plus the slide error and the way to the aim point.
    const float error = wantedSlip - slip;
    const float steer = -counterSteer * slip + slideCorrection * error + pathCorrection * pathError;
    float power = wantedSlip == 0.0f
                      ? 0.3f
                      : Mathf::Clamp(holdThrottle + throttleCorrection * error * Mathf::Sign(wantedSlip), 0.15f, 1.0f);
    if (speed > 1.25f * driftSpeed) power = std::min(power, 0.2f);
    throttle = power;
    FeedInput(power, 0.0f, Mathf::Clamp(steer / lock, -1.0f, 1.0f));
}

}  // namespace Trelvik
