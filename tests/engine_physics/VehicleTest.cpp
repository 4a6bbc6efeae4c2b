// The plain car on flat ground: standing, accelerating, braking, cornering, sliding, landing, long runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsRig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;
using namespace rig;

namespace {
// Drives a complete car through standing, braking, cornering, sliding, falling and ten minutes of
// random input, and judges it by speeds, distances, slip and posture. A test places the car on its
// ground, sets the pedals and steering, and steps the world. Where the worst moment matters,
// extremes are gathered after each step or in a per-step callback and checked at the end. Limits
// are ranges, not exact values, so that tuning can shift a little without breaking them.
float Slip(const WheelCollider& w, bool sideways) {
    WheelHit hit;
    w.GetGroundHit(hit);
    return sideways ? hit.sidewaysSlip : hit.forwardSlip;
}
}  // namespace

TEST(VehicleTest, SettlesToRestWithoutJitterOrCreep) {
    for (bool mesh : {false, true}) {
        SCOPED_TRACE(mesh ? "triangle mesh ground" : "box ground");
        World w;
        if (mesh)
            GridGround(20, -20, 40);
        else
            BoxGround();
        // Starting 0.1 m above ride height makes the springs work, so settling is really tested.
        Car car = MakeCar(Vector3(0, kRideHeight + 0.1f, 0));
        int step = 0;
        float lastMoving = 0, worstLate = 0;
        Vector3 at2s(0.0f);
        w.EveryStep([&] {
            const float t = ++step * Time::fixedDeltaTime();
            if (car.speed() >= 0.05f) lastMoving = t;
            if (t > 2.0f) worstLate = std::max(worstLate, car.speed());
            // Step 100 is 2 s at 0.02 s a step, the moment from which the car must be at rest.
            if (step == 100) at2s = car.position();
        });
        w.Seconds(12);
        EXPECT_LT(lastMoving, 2.0f);
        EXPECT_LT(worstLate, 0.05f);
        // Catches drift too slow for the speed limits: 0.04 m/s would pass both, yet carry the car
        // 0.4 m in the remaining ten seconds.
        EXPECT_LT(glm::length(car.position() - at2s), 0.01f);  // no creep
        for (WheelCollider* wheel : car.wheels) {
            EXPECT_TRUE(wheel->isGrounded());
            EXPECT_LT(std::fabs(Slip(*wheel, false)), 0.05f);
            EXPECT_LT(std::fabs(Slip(*wheel, true)), 0.05f);
        }
        // The car sits on its springs, not on its body.
        EXPECT_NEAR(car.position().y, 0.83f, 0.05f);
    }
}

TEST(VehicleTest, BrakedCarHoldsOnASlope) {
    World w;
    SceneObject& slope = BoxGround(100);
    slope.transform().SetRotation(Quat::Euler(-8, 0, 0));  // uphill along +z, about 14 %
    // The start is given in the slope's own frame, so the clearance is measured at right angles to
    // the tilted surface and not straight up.
    Car car = MakeCar(slope.transform().TransformPoint(Vector3(0, 0.5f + kRideHeight, 0)), 0);
    car.root->transform().SetRotation(slope.transform().rotation());
    car.Drive(0, 1);
    // Lets the springs settle first, so that the distance measured afterwards is creep alone.
    w.Seconds(3);
    const Vector3 held = car.position();
    w.Seconds(5);
    EXPECT_LT(glm::length(car.position() - held), 0.02f);
    // Let go and it rolls back down.
    car.Drive(0, 0);
    w.Seconds(2);
    // The nose points uphill, so rolling back reads as negative. Free rolling would reach about
    // 9.81 * sin(8°) * 2 s = 2.7 m/s, which leaves room for drag.
    EXPECT_LT(car.forwardSpeed(), -0.5f);
}

TEST(VehicleTest, AcceleratesToHundredThenStopsWithinSixtyMetres) {
    World w;
    BoxGround(1000);
    Car car = MakeCar(Vector3(0, kRideHeight, -800));
    w.Seconds(1);
    float t = 0;
    float maxForwardSlip = 0;
    car.Drive(1);
    // The time limit ends the loop for a car that never gets there, and the upper bound on t below
    // then fails.
    while (car.forwardSpeed() < 100 * kKmh && t < 20) {
        w.Steps(1);
        t += Time::fixedDeltaTime();
        maxForwardSlip = std::max(maxForwardSlip, Slip(*car.wheels[2], false));
    }
    EXPECT_GE(t, 4.0f);
    // 100 km/h is 27.8 m/s, so 4 to 12 seconds means a mean acceleration between about 6.9 and 2.3
    // m/s².
    EXPECT_LE(t, 12.0f);
    EXPECT_LT(maxForwardSlip, 0.4f);               // 800 N m does not spin the rear wheels
    EXPECT_LT(std::fabs(car.position().x), 0.5f);  // straight

    const Vector3 from = car.position();
    car.Drive(0, 1);
    float lockedSlip = 0;
    for (int i = 0; i < 500 && car.speed() > 0.05f; ++i) {
        w.Steps(1);
        // Slip is negative under braking, so the strongest lock-up is the minimum.
        lockedSlip = std::min(lockedSlip, Slip(*car.wheels[0], false));
    }
    const float distance = glm::length(car.position() - from);
    EXPECT_LT(distance, 60.0f);
    // By v² / 2d, stopping from 27.8 m/s within 60 m needs about 6.4 m/s² on average, and within
    // 30 m about 12.9.
    EXPECT_GT(distance, 30.0f);    // brakes, not a wall
    EXPECT_LT(lockedSlip, -0.4f);  // 2000 N m locks the wheels: a locked wheel reads as such
    EXPECT_LT(std::fabs(car.position().x), 1.0f);
}

TEST(VehicleTest, HoldsFortyMetreCircleAtSixty) {
    World w;
    BoxGround(1000);
    // The car starts at the origin facing +z, which is already on the circle and along its
    // tangent, with the centre to its right.
    const Vector3 centre(40, 0, 0);
    Car car = MakeCar(Vector3(0, kRideHeight, 0));
    const float target = 60 * kKmh;
    float worstRadius = 0, maxSteer = 0, slowest = 1e9f, fastest = 0;
    int step = 0;
    w.EveryStep([&] {
        ++step;
        const Vector3 p = car.position();
        const float radius = glm::length(Vector3(p.x - centre.x, 0, p.z - centre.z));
        const float speed = car.forwardSpeed();
        // Ackermann angle for the circle, corrected towards it and along it; a gentle throttle holds the speed.
        const Vector3 toCentre = glm::normalize(Vector3(centre.x - p.x, 0, centre.z - p.z));
        // The cross product gives the direction of travel for a right-hand circle: at the start,
        // (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
        const Vector3 tangent = glm::cross(toCentre, Vec::Up());
        const float headingError = Vec::SignedAngle(car.root->transform().forward(), tangent, Vec::Up());
        // The base angle is atan(2.7 / 40), about 3.9 degrees. Running 1 m wide adds 2 degrees
        // towards the centre, and each degree of heading error adds one more.
        const float steerDeg = std::atan(2.7f / 40.0f) * Mathf::Rad2Deg + 2.0f * (radius - 40.0f) + 1.0f * headingError;
        const float throttle = std::clamp(0.1f + (target - speed) * 0.3f, 0.0f, 0.5f);
        // Throttle reaches zero about 0.33 m/s above the target and the brake starts at 0.5, so
        // the two are never applied together.
        const float brake = std::clamp((speed - target - 0.5f) * 0.2f, 0.0f, 1.0f);
        car.Drive(throttle, brake, std::clamp(steerDeg / kMaxSteerAngle, -1.0f, 1.0f));
        // The first 15 s are for getting up to speed. The 20 s that count cover about 333 m, more
        // than one full lap of 251 m.
        if (step > 50 * 15) {
            worstRadius = std::max(worstRadius, std::fabs(radius - 40.0f));
            maxSteer = std::max(maxSteer, std::fabs(car.wheels[0]->steerAngle));
            slowest = std::min(slowest, speed);
            fastest = std::max(fastest, speed);
        }
    });
    w.Steps(50 * 35);
    EXPECT_LT(worstRadius, 1.5f);
    // Staying below full lock shows that the car had steering in hand and wasn't merely ploughing
    // round at the limit.
    EXPECT_LT(maxSteer, kMaxSteerAngle);
    EXPECT_GT(slowest, target - 1.0f);
    EXPECT_LT(fastest, target + 1.0f);
    EXPECT_GT(car.root->transform().up().y, 0.97f);
}

TEST(VehicleTest, HandbrakeTurnAtSixtySwingsTheTailOut) {
    World w;
    BoxGround(1000);
    Car car = MakeCar(Vector3(0, kRideHeight, -400));
    car.Drive(1);
    while (car.forwardSpeed() < 60 * kKmh) w.Steps(1);
    float maxRear = 0, maxFront = 0;
    // Full right lock and handbrake with neither throttle nor foot brake, so the rear slip comes
    // from the handbrake and the turn.
    car.Drive(0, 0, 1, 1);
    for (int i = 0; i < 100; ++i) {
        w.Steps(1);
        maxRear = std::max({maxRear, std::fabs(Slip(*car.wheels[2], true)), std::fabs(Slip(*car.wheels[3], true))});
        maxFront = std::max(maxFront, std::fabs(Slip(*car.wheels[0], true)));
    }
    EXPECT_GT(maxRear, 0.35f);
    EXPECT_GT(car.root->transform().up().y, 0.9f);  // slides, doesn't roll over
}

TEST(VehicleTest, LandsFromTenMetresWithoutBouncingAway) {
    World w;
    BoxGround();
    Car car = MakeCar(Vector3(0, 10 + kRideHeight, 0));
    float highestAfterLanding = 0;
    bool landed = false;
    w.EveryStep([&] {
        // Recording starts at the first contact of a front wheel, because otherwise the height of
        // the drop itself would count as the bounce.
        if (car.wheels[0]->isGrounded()) landed = true;
        if (landed) highestAfterLanding = std::max(highestAfterLanding, car.position().y);
    });
    w.Seconds(8);
    EXPECT_TRUE(landed);
    EXPECT_LT(highestAfterLanding, 3.0f);
    EXPECT_LT(car.speed(), 0.05f);
    EXPECT_NEAR(car.position().y, 0.83f, 0.05f);
    EXPECT_GT(car.root->transform().up().y, 0.999f);
}

TEST(VehicleTest, WheelPoseFollowsSuspensionSteerAndSpin) {
    World w;
    BoxGround();
    Car car = MakeCar(Vector3(0, kRideHeight, 0));
    w.Seconds(1);
    WheelCollider& fl = *car.wheels[0];
    Vector3 p;
    Quaternion q;
    fl.GetWorldPose(p, q);
    WheelHit hit;
    ASSERT_TRUE(fl.GetGroundHit(hit));
    EXPECT_NEAR(p.y - hit.point.y, fl.radius, 0.01f);  // the tyre touches the road
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // A quarter of the weight is 2943 N. The tolerance leaves room for front and rear wheels
    // carrying unequal shares.
    EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 600.0f);
    // Steering right turns the wheel's forward towards +x.
    fl.steerAngle = 20;
    fl.GetWorldPose(p, q);
    // No step has run since the angle was set, so the pose must follow steering at once: sin(20°)
    // = 0.34.
    EXPECT_GT((q * Vector3(0, 0, 1)).x, 0.3f);
    // Rolling forward: rpm positive and about speed / circumference.
    car.Drive(1);
    w.Seconds(2);
    // Speed over circumference gives turns per second, and 60 makes it rpm. The driven wheel slips
    // a little, hence the margin below.
    const float expected = car.forwardSpeed() / (2 * Mathf::PI * fl.radius) * 60;
    EXPECT_NEAR(car.wheels[2]->rpm(), expected, 0.1f * expected + 5);
    EXPECT_GT(fl.rpm(), 0);
    // In the air: no hit, fields cleared.
    car.body->SetPosition(car.position() + Vector3(0, 5, 0));
    // The stored contact is only renewed by a step, so one is needed after lifting the car.
    w.Steps(1);
    EXPECT_FALSE(fl.GetGroundHit(hit));
    EXPECT_EQ(hit.normal, Vector3(0.0f));
    EXPECT_FALSE(hit.collider);
    fl.GetWorldPose(p, q);
    // With nothing under it the wheel hangs at full travel, exactly the suspension distance below
    // its mount.
    EXPECT_NEAR((fl.transform().TransformPoint(fl.center) - p).y, fl.suspensionDistance, 1e-4f);
}

TEST(VehicleTest, TenMinutesOfRandomDrivingStaysSane) {
    World w;
    BoxGround(1000);
    Car car = MakeCar(Vector3(0, kRideHeight, 0));
    // A fixed seed makes the drive the same on each run, so a failure can be repeated.
    Random::InitState(7);
    int step = 0;
    float throttle = 0, steer = 0, brake = 0, handbrake = 0;
    bool sane = true;
    float lowest = 1e9f, highest = -1e9f, leastUp = 1;
    w.EveryStep([&] {
        // New inputs every 100 steps, or 2 s, which is long enough for a slide or a stop to
        // develop.
        if (step % 100 == 0) {
            throttle = Random::Range(0.0f, 1.0f);
            steer = Random::Range(-1.0f, 1.0f);
            brake = Random::Value() < 0.15f ? 1.0f : 0.0f;
            handbrake = Random::Value() < 0.1f ? 1.0f : 0.0f;
        }
        // Stay on the ground plate: head back towards the middle when far out.
        const Vector3 p = car.position();
        float s = steer;
        if (glm::length(Vector3(p.x, 0, p.z)) > 600) {
            const Vector3 home = glm::normalize(Vector3(-p.x, 0, -p.z));
            // Full lock towards the middle, whichever side it lies on, overrides the random
            // steering until the car is back within 600 m.
            s = Vec::SignedAngle(car.root->transform().forward(), home, Vec::Up()) > 0 ? 1.0f : -1.0f;
        }
        car.Drive(car.speed() > 40 ? 0 : throttle, brake, s, handbrake);
        // The first 100 steps are left out so that settling onto the springs doesn't count towards
        // the height limits.
        if (++step > 100) {
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
            leastUp = std::min(leastUp, car.root->transform().up().y);
        }
        // Once false it stays false, so a single bad step in the ten minutes is enough to fail.
        sane = sane && Finite(p) && Finite(car.body->velocity()) && Finite(car.body->angularVelocity());
    });
    LogCapture log;
    w.Seconds(600);
    EXPECT_TRUE(sane);
    EXPECT_GT(lowest, 0.4f);
    EXPECT_LT(highest, 1.5f);
    // An up.y of 0.7 is a lean of about 45 degrees.
    EXPECT_GT(leastUp, 0.7f);  // never rolled over
    EXPECT_TRUE(log.entries().empty());
}
