// The built vehicles on a flat road: what a template holds, top speed reached and held, nitro on top of it, how
// long a tank lasts, and full lock at top speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "VehicleRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/control/OpponentControl.h"
#include "game/control/PlayerControl.h"
#include "game/race/Statistics.h"
#include "game/vehicle/Wheels.h"

using namespace engine;
using namespace vehicletest;
using Trelvik::Car_Controller;

namespace {

class VehicleDriveTest : public ::testing::Test, public VehicleRig {};

TEST_F(VehicleDriveTest, TemplateHoldsEveryPartTheControllerNeeds) {
    const auto templates = content::VehicleTemplateBuilder::BuildAll(table, {});
    ASSERT_EQ(templates.players.size(), table.players.size());
    ASSERT_EQ(templates.opponents.size(), table.opponents.size());
    const SceneObject& player = *templates.players[0];
    const SceneObject& rival = *templates.opponents[0];
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_EQ(rival.tag(), "Opponent");
    EXPECT_NE(player.GetComponent<Trelvik::PlayerControl>(), nullptr);
    EXPECT_NE(rival.GetComponent<Trelvik::OpponentControl>(), nullptr);
    EXPECT_EQ(player.GetComponent<Trelvik::Statistics>()->racerDetails.vehicleName, table.players[0].name);
    const Transform* trigger = player.transform().Find("PlayerCollider");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->gameObject().tag(), "PlayerCollider");
    EXPECT_TRUE(trigger->gameObject().GetComponent<BoxCollider>()->isTrigger());
    for (const char* name : {"FL", "FR", "RL", "RR"}) {
        const Transform* w = player.transform().Find(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_NE(w->gameObject().GetComponent<WheelCollider>(), nullptr);
        EXPECT_NE(w->gameObject().GetComponent<Trelvik::Wheels>(), nullptr);
        EXPECT_NE(w->gameObject().GetComponent<AudioSource>(), nullptr);
    }
    for (const char* name : {"Body", "Cabin", "Bonnet", "BrakeLights", "Nitro", "EngineSound", "NitroSound",
                             "SteeringWheel", "CameraMount_Bonnet", "CameraMount_Bumper", "CameraMount_Cockpit"})
        EXPECT_NE(player.transform().Find(name), nullptr) << name;

    // One paint material for the painted parts, one rim material for the four rims.
    const auto paint = player.transform().Find("Body")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(paint->color, table.players[0].paint);
    EXPECT_EQ(player.transform().Find("Cabin")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial(), paint);
    const auto rims =
        player.transform().Find("WheelMeshes/FL_Mesh")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(
        player.transform().Find("WheelMeshes/RR_Mesh")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial(),
        rims);
    EXPECT_NE(rims, paint);

    // A copy's references all point into the copy.
    SceneObject& copy = Instantiate(player);
    const auto& car = *copy.GetComponent<Car_Controller>();
    EXPECT_EQ(car.FL_WheelCollider->transform().root(), &copy.transform());
    EXPECT_EQ(car.RR_Wheel->root(), &copy.transform());
    EXPECT_EQ(car.brakelightGroup->transform().root(), &copy.transform());
    EXPECT_EQ(car.nitroGroup->transform().root(), &copy.transform());
    EXPECT_EQ(car.engineAudioSource->transform().root(), &copy.transform());
    EXPECT_TRUE(car.engineSound);
    EXPECT_EQ(car.crashSounds.size(), 3u);
}

TEST_F(VehicleDriveTest, AMalformedFileStopsTheBuildWithOneLine) {
    LogCapture log;
    EXPECT_FALSE(content::VehicleTemplateBuilder::LoadAndBuild("/nonexistent/vehicles.json", {}));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
}

// Full throttle on a straight: every vehicle gets to its top speed, stays there, stays on its wheels and on the
// road, and shifts through gears 1 to numberOfGears - 1.
TEST_F(VehicleDriveTest, FullThrottleReachesTopSpeedAndHoldsIt) {
    for (bool player : {true, false}) {
        for (const content::VehicleDesign& d : player ? table.players : table.opponents) {
            Car_Controller& car = Spawn(d, player);
            car.motorInput = 1.0f;
            int topGear = 0;
            double reached = -1;
            for (int frame = 0; frame < 60 * 60 && reached < 0; ++frame) {
                engine.Step();
                // Up one gear at a time, never down, while the speed only rises.
                ASSERT_TRUE(car.currentGear == topGear || car.currentGear == topGear + 1)
                    << d.name << " gear " << car.currentGear << " after " << topGear;
                topGear = std::max(topGear, car.currentGear);
                if (car.currentSpeed >= car.topSpeed) reached = frame / 60.0;
            }
            ASSERT_GE(reached, 0) << d.name << " only reached " << car.currentSpeed;
            float lowest = 1e9f, highest = 0;
            for (int frame = 0; frame < 180; ++frame) {
                engine.Step();
                lowest = std::min(lowest, car.currentSpeed);
                highest = std::max(highest, car.currentSpeed);
                topGear = std::max(topGear, car.currentGear);
            }
            const Transform& body = car.transform();
            EXPECT_GE(lowest, car.topSpeed - 1) << d.name;
            EXPECT_LE(highest, car.topSpeed + 1) << d.name;
            EXPECT_EQ(topGear, car.numberOfGears - 1) << d.name;
            EXPECT_GT(body.up().y, 0.98f) << d.name;
            EXPECT_LT(std::fabs(body.position().x), 8.0f) << d.name;
            std::printf("  %-8s %5.0f %s in %5.1f s\n", d.name.c_str(), car.topSpeed, d.controller.kph ? "km/h" : "mph",
                        reached);
            DestroyImmediate(car.gameObject());
        }
    }
}

// A steady half-lock curve at 60 % of top speed under full throttle holds its line (no slide, no roll-over); a
// handbrake turn from about 60 km/h swings the tail out past the slide limit and the vehicle stays on its wheels.
TEST_F(VehicleDriveTest, EveryVehicleHoldsACurveAndSlidesOnTheHandbrake) {
    for (bool player : {true, false}) {
        for (const content::VehicleDesign& d : player ? table.players : table.opponents) {
            for (bool handbrakeTurn : {false, true}) {
                Car_Controller& car = Spawn(d, player);
                const float entry = handbrakeTurn ? 60.0f / 3.6f * car.SpeedFactor() : 0.6f * car.topSpeed;
                car.motorInput = 1.0f;
                ASSERT_TRUE(engine.RunUntil([&] { return car.currentSpeed >= entry; }, 60 * 40)) << d.name;
                car.steerInput = handbrakeTurn ? 1.0f : 0.5f;
                car.motorInput = handbrakeTurn ? 0.0f : 1.0f;
                car.handbrakeInput = handbrakeTurn ? 1.0f : 0.0f;
                float slip = 0, upright = 1;
                WheelHit hit;
                for (int frame = 0; frame < (handbrakeTurn ? 60 : 240); ++frame) {
                    engine.Step();
                    car.RL_WheelCollider->GetGroundHit(hit);
                    slip = std::max(slip, std::fabs(hit.sidewaysSlip));
                    upright = std::min(upright, car.transform().up().y);
                }
                EXPECT_GT(upright, 0.9f) << d.name << (handbrakeTurn ? " handbrake turn" : " curve");
                if (handbrakeTurn)
                    EXPECT_GT(slip, car.sidewaySlipLimit) << d.name;
                else
                    EXPECT_LT(slip, car.sidewaySlipLimit) << d.name;
                DestroyImmediate(car.gameObject());
            }
        }
    }
}

TEST_F(VehicleDriveTest, NitroAddsItsSpeedOnTopAndAFullTankLastsTwentySeconds) {
    const content::VehicleDesign& d = table.players[3];
    ASSERT_TRUE(d.controller.enableNitro);
    Car_Controller& car = Spawn(d);
    car.motorInput = 1.0f;
    ASSERT_TRUE(engine.RunUntil([&] { return car.currentSpeed >= car.topSpeed; }, 60 * 60));
    car.nitroCapacity = 1.0f;
    car.usingNitro = true;
    const float withNitro = d.controller.topSpeed + d.controller.nitroAddedSpeed;
    ASSERT_TRUE(engine.RunUntil([&] { return car.currentSpeed >= withNitro; }, 60 * 15)) << car.currentSpeed;
    float highest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        engine.Step();
        highest = std::max(highest, car.currentSpeed);
    }
    EXPECT_LE(highest, withNitro + 1);
    EXPECT_GE(car.currentSpeed, withNitro - 1);

    // Burn a full tank from the start, counting physics steps.
    car.nitroCapacity = 1.0f;
    const double start = Time::fixedTime();
    ASSERT_TRUE(engine.RunUntil([&] { return car.nitroCapacity == 0.0f; }, 60 * 25));
    EXPECT_NEAR(Time::fixedTime() - start, 20.0, 0.03);
    // Empty: back to the plain top speed.
    engine.RunFrames(30);
    EXPECT_LE(car.currentSpeed, d.controller.topSpeed + 1);
    EXPECT_EQ(car.topSpeed, d.controller.topSpeed);
}

// One second of full lock at top speed with the throttle held, then the wheel let go: no player vehicle spins.
// The body points at most a few degrees off its path (a spinning car slides ever further sideways and its yaw rate
// runs away), it turns less than 40 degrees, stays on its wheels, keeps most of its speed and runs straight again
// once let go.
TEST_F(VehicleDriveTest, FullLockAtTopSpeedSpinsNoPlayerVehicle) {
    // The angle between where the body points and where it goes, degrees.
    auto slipAngle = [](const Car_Controller& car) {
        Vector3 v = car.rigid->velocity();
        Vector3 f = car.transform().forward();
        v.y = f.y = 0.0f;
        return Vec::Angle(f, v);
    };
    for (const content::VehicleDesign& d : table.players) {
        for (const float steer : {1.0f, -1.0f}) {
            Car_Controller& car = Spawn(d);
            car.motorInput = 1.0f;
            ASSERT_TRUE(engine.RunUntil([&] { return car.currentSpeed >= car.topSpeed; }, 60 * 60)) << d.name;
            const Vector3 heading = car.transform().forward();
            const float entry = Vec::Magnitude(car.rigid->velocity());
            car.steerInput = steer;
            float slip = 0, yawRate = 0, upright = 1;
            const double start = Time::fixedTime();
            while (Time::fixedTime() - start < 1.0) {
                engine.Step();
                slip = std::max(slip, slipAngle(car));
                yawRate = std::max(yawRate, std::fabs(car.rigid->angularVelocity().y) * Mathf::Rad2Deg);
                upright = std::min(upright, car.transform().up().y);
            }
            const float turned = Vec::Angle(heading, car.transform().forward());
            const float kept = Vec::Magnitude(car.rigid->velocity()) / entry;
            car.steerInput = 0.0f;
            engine.RunGameSeconds(2.0);
            const float slipAfter = slipAngle(car);
            std::printf("  %-8s steer %+.0f: slip %4.1f deg, yaw rate %4.1f deg/s, turned %4.1f deg, kept %3.0f %%\n",
                        d.name.c_str(), steer, slip, yawRate, turned, 100.0f * kept);
            EXPECT_LT(slip, 10.0f) << d.name << " steer " << steer;
            EXPECT_LT(yawRate, 60.0f) << d.name << " steer " << steer;
            EXPECT_LT(turned, 40.0f) << d.name << " steer " << steer;
            EXPECT_GT(upright, 0.9f) << d.name << " steer " << steer;
            EXPECT_GT(kept, 0.75f) << d.name << " steer " << steer;
            EXPECT_LT(slipAfter, 3.0f) << d.name << " steer " << steer;
            DestroyImmediate(car.gameObject());
        }
    }
}

}  // namespace
