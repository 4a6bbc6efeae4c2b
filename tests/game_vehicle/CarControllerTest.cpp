// Car_Controller: first-frame setup, the driver-input rules of each physics step, and the per-frame outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestCar.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "game/race/DriftPointController.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

using namespace engine;
using namespace vehicletest;
using Trelvik::Car_Controller;
using Trelvik::RaceManager;

namespace {

// Drives a car through its controller and checks what a step writes to the wheels, the body and
// the controller's own state. The fixture installs physics and lays the ground before any car is
// built, and captures the log so that setup messages can be counted. Many tests take a settled
// car, set inputs and state by hand, call the physics step directly and read torques, angles and
// velocity. Others let the engine run, because the forces, the timed release or the per-frame
// outputs are what they test.
class CarControllerTest : public ::testing::Test {
protected:
    CarControllerTest() {
        Log::SetStderrEnabled(false);
        PhysicsSubsystem::Install(engine);
        Ground();
    }
    // A car at rest on the ground: settled for a second, then released for driving.
    TestCar SettledCar(const std::function<void(Car_Controller&)>& configure = {}) {
        TestCar t = BuildCar(Vector3(0.0f), [&](Car_Controller& c) {
            // The callback is optional, and calling an empty std::function would throw.
            if (configure) configure(c);
        });
        RunSteps(engine, 50);
        // First-frame setup holds the body along world Z for 6 s, so without this early release
        // the car could not drive forwards in the short tests.
        t.car->Unfreeze();
        t.car->controllable = true;
        return t;
    }
    // One physics step straight through the controller, with the inputs as they are now.
    static void StepController(TestCar& t) { t.car->FixedUpdate(); }

    Engine engine;
    LogCapture log;
};

TEST_F(CarControllerTest, FirstFrameSetsUpBodyWheelsGearsAndAnEmptyTank) {
    TestCar t = BuildCar(Vector3(0.0f), [](Car_Controller& c) {
        // A part-filled tank, to show that setup empties it whatever the vehicle was given.
        c.nitroCapacity = 0.7f;
        c.centerOfMass = Vector3(0, 0.3f, 0.1f);
    });
    // Already set before the first frame has run.
    EXPECT_EQ(Car_Controller::mee.get(), t.car);
    engine.Step();
    Car_Controller& c = *t.car;
    EXPECT_EQ(c.rigid.get(), t.body);
    EXPECT_EQ(t.body->centerOfMass(), Vector3(0, 0.3f, 0.1f));
    EXPECT_FLOAT_EQ(t.body->drag(), 0.01f);
    EXPECT_FLOAT_EQ(t.body->angularDrag(), 0.0f);
    ASSERT_EQ(c.wheelcolliderList.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.wheelcolliderList[i].get(), t.wheels[i]);
        EXPECT_EQ(c.wheelsComponent[i].get(), t.wheelFx[i]);
        EXPECT_EQ(c.wheeltransformList[i].get(), &t.visible[i]->transform());
        EXPECT_FLOAT_EQ(t.wheels[i]->mass, 50.0f);
        EXPECT_FLOAT_EQ(t.wheels[i]->suspensionSpring.spring, 25000.0f);
        EXPECT_FLOAT_EQ(t.wheels[i]->suspensionSpring.damper, 2000.0f);
        EXPECT_FLOAT_EQ(t.wheels[i]->suspensionSpring.targetPosition, 0.2f);  // kept
        EXPECT_FLOAT_EQ(t.wheels[i]->wheelDampingRate, 1.0f);
    }
    // Entry k is k times top speed / gears, here 150 / 6 = 25, except the last, which lies 60
    // above top speed: 150 + 60 = 210.
    EXPECT_EQ(c.gearSpeeds, (std::vector<float>{0, 25, 50, 75, 100, 210}));
    EXPECT_EQ(c.currentGear, 1);
    EXPECT_EQ(c.nitroCapacity, 0.0f);
    EXPECT_EQ(c.speedLimit, 150.0f);
    EXPECT_EQ(c.topspeedCache, 150.0f);
    EXPECT_EQ(c.nitroTopSpeed, 170.0f);
    // Held along world Z for 6 s, then free.
    EXPECT_EQ(t.body->constraints(), RigidbodyConstraints::FreezePositionZ);
    EXPECT_TRUE(c.IsInvoking("Unfreeze"));
    // Just past the 6 s hold, so the scheduled release has run.
    engine.RunGameSeconds(6.05);
    EXPECT_EQ(t.body->constraints(), RigidbodyConstraints::None);
    for (const LogEntry& e : log.entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

TEST_F(CarControllerTest, GearTableFollowsTopSpeedAndGearCount) {
    struct Case {
        float topSpeed;
        int gears;
        std::vector<float> table;
    } cases[] = {
        {150, 6, {0, 25, 50, 75, 100, 210}},
        {100, 4, {0, 25, 50, 160}},
        {90, 2, {0, 150}},
    };
    for (const Case& k : cases) {
        // Cars from earlier rounds stay in the scene, so each one gets its own place: x = 120, 80
        // and 40.
        TestCar t = BuildCar(Vector3(20.0f * k.gears, 0, 0), [&](Car_Controller& c) {
            c.topSpeed = k.topSpeed;
            c.numberOfGears = k.gears;
        });
        engine.Step();
        EXPECT_EQ(t.car->gearSpeeds, k.table) << k.topSpeed << " / " << k.gears;
    }
}

TEST_F(CarControllerTest, DisplayedSpeedIsRoundedHalfToEven) {
    TestCar t = BuildCar();
    engine.Step();
    t.car->Unfreeze();
    // A velocity whose display value is exactly x in float arithmetic.
    auto exactVelocity = [](float display, float factor) {
        // Dividing and multiplying back can miss the wanted value by a rounding error, and the
        // smallest miss would turn a tie such as 44.5 into an ordinary rounding. The loop
        // therefore moves v one representable float at a time towards the exact product.
        float v = display / factor;
        for (int i = 0; i < 64 && v * factor != display; ++i) v = std::nextafter(v, v * factor < display ? 1e9f : 0.0f);
        return v;
    };
    struct Case {
        Car_Controller::SpeedUnit unit;
        float exact;
        float shown;
    } cases[] = {{Car_Controller::SpeedUnit::MPH, 44.5f, 44}, {Car_Controller::SpeedUnit::MPH, 45.5f, 46},
                 {Car_Controller::SpeedUnit::KPH, 44.5f, 44}, {Car_Controller::SpeedUnit::KPH, 45.5f, 46},
                 {Car_Controller::SpeedUnit::KPH, 2.5f, 2},   {Car_Controller::SpeedUnit::MPH, 0.4f, 0}};
    for (const Case& k : cases) {
        t.car->_speedUnit = k.unit;
        const float v = exactVelocity(k.exact, t.car->SpeedFactor());
        // The search gives up after 64 steps, so the tie is confirmed before anything is concluded
        // from it.
        ASSERT_EQ(v * t.car->SpeedFactor(), k.exact);
        // Velocity along -Z must still give a positive speed.
        t.body->SetVelocity(Vector3(0, 0, -v));  // backwards counts the same
        EXPECT_EQ(t.car->CalculateSpeed(), k.shown) << k.exact;
    }
}

TEST_F(CarControllerTest, BrakeHeldAtRestReversesFromTheNextStep) {
    TestCar t = SettledCar();
    Car_Controller& c = *t.car;
    // A partial brake shows that both torques scale with the input: 0.6 × 2000 = 1200 while
    // braking, then 0.6 × -800 = -480 while reversing.
    c.brakeInput = 0.6f;
    const float before = c.velocityDir.z;
    StepController(t);
    EXPECT_TRUE(c.reversing) << before << " " << c.velocityDir.z << " " << c.controllable;
    EXPECT_EQ(c.speedLimit, c.maxReverseSpeed);
    // This step still braked: the state it found was "not reversing".
    EXPECT_FLOAT_EQ(t.wheels[2]->brakeTorque, 0.6f * 2000.0f);
    StepController(t);
    for (int i : {2, 3}) {
        EXPECT_FLOAT_EQ(t.wheels[i]->motorTorque, -800.0f * 0.6f);
        EXPECT_EQ(t.wheels[i]->brakeTorque, 0.0f);
    }
    // The front pair gets no brake torque, since on this rear-driven car the service brakes act on
    // the driven wheels.
    for (int i : {0, 1}) EXPECT_EQ(t.wheels[i]->brakeTorque, 0.0f);
    // Released: forwards again.
    c.brakeInput = 0;
    StepController(t);
    EXPECT_FALSE(c.reversing);
    EXPECT_EQ(c.speedLimit, c.topSpeed);
}

TEST_F(CarControllerTest, TheCarActuallyBacksUp) {
    TestCar t = SettledCar();
    t.car->brakeInput = 1.0f;
    RunSteps(engine, 150);
    EXPECT_LT(t.car->velocityDir.z, -3.0f);
    EXPECT_TRUE(t.car->reversing);
    // The limiter acts only once the speed is above the limit, so the reading may lie slightly
    // over it.
    EXPECT_LE(t.car->currentSpeed, t.car->maxReverseSpeed + 1);
}

TEST_F(CarControllerTest, LimiterActsOnlyAboveTheLimit) {
    TestCar t = SettledCar();
    Car_Controller& c = *t.car;
    // The limit is in display units and the body's velocity in m/s: at 150 mph this is 150 /
    // 2.237, about 67 m/s.
    const float limitVelocity = c.speedLimit / c.SpeedFactor();
    c.motorInput = 1.0f;

    // Exactly at the limit: still driven, velocity untouched.
    t.body->SetVelocity(Vector3(0, 0, 1.2f * limitVelocity));
    // The body really moves at 1.2 times the limit, but the limiter goes by currentSpeed. Equal to
    // the limit is not above it, so nothing is cut.
    c.currentSpeed = c.speedLimit;
    StepController(t);
    EXPECT_FLOAT_EQ(t.wheels[2]->motorTorque, 800.0f);
    EXPECT_FLOAT_EQ(t.wheels[3]->motorTorque, 800.0f);
    EXPECT_NEAR(t.body->velocity().z, 1.2f * limitVelocity, 1e-3f);

    // One above: back to the limit along the same direction, and no drive.
    const Vector3 dir = Vec::Normalized(Vector3(1, 0, 3));
    t.body->SetVelocity(dir * (1.2f * limitVelocity));
    c.currentSpeed = c.speedLimit + 1;
    StepController(t);
    EXPECT_NEAR(Vec::Magnitude(t.body->velocity()), limitVelocity, 1e-3f);
    // A dot product of 1 between unit vectors means that only the length of the velocity changed,
    // not its direction.
    EXPECT_NEAR(Vec::Dot(Vec::Normalized(t.body->velocity()), dir), 1.0f, 1e-5f);
    EXPECT_EQ(t.wheels[2]->motorTorque, 0.0f);
    EXPECT_EQ(t.wheels[3]->motorTorque, 0.0f);
}

TEST_F(CarControllerTest, SteeringRangeNarrowsWithSpeedOnTheFrontWheels) {
    // Top speed 150; the default share at top speed is three quarters, and a vehicle may narrow further (0.3 here,
    // which bottoms out at half its share beyond top speed).
    struct Case {
        // The range falls in a line from 30 degrees at rest to 30 × share at top speed, and on
        // beyond it down to a floor. Share 0.75 at 75 mph gives 30 × (1 - 0.25 × 0.5) = 26.25, and
        // half steering turns the wheels 13.125. Share 0.3 at 200 mph would give 2, but the floor
        // holds it at 4.5.
        float share, speed, steer, range, angle;
    } cases[] = {{0.75f, 0, 1, 30, 30},
                 {0.75f, 150, -1, 22.5f, -22.5f},
                 {0.75f, 75, 0.5f, 26.25f, 13.125f},
                 {0.75f, 300, 1, 15, 15},
                 {0.75f, 900, -0.2f, 15, -3},
                 {0.3f, 0, -1, 30, -30},
                 {0.3f, 75, 1, 19.5f, 19.5f},
                 {0.3f, 150, 1, 9, 9},
                 {0.3f, 200, -0.5f, 4.5f, -2.25f},
                 {0.3f, 900, 1, 4.5f, 4.5f}};
    for (Car_Controller::Propulsion p : {Car_Controller::Propulsion::RWD, Car_Controller::Propulsion::FWD}) {
        // Both drive layouts are run because steering belongs to the front wheels whichever pair
        // is driven.
        TestCar t = SettledCar([&](Car_Controller& c) { c._propulsion = p; });
        for (const Case& k : cases) {
            t.car->steerAtTopSpeed = k.share;
            t.car->currentSpeed = k.speed;
            t.car->speedLimit = 1000;  // keep the limiter out of it
            t.car->steerInput = k.steer;
            StepController(t);
            EXPECT_FLOAT_EQ(t.car->currentSteerAngle, k.range) << k.speed;
            EXPECT_FLOAT_EQ(t.wheels[0]->steerAngle, k.angle);
            EXPECT_FLOAT_EQ(t.wheels[1]->steerAngle, k.angle);
            EXPECT_EQ(t.wheels[2]->steerAngle, 0.0f);
        }
        // The next car is built on the same spot, so this one has to go first.
        engine::DestroyImmediate(*t.root);
    }
}

TEST_F(CarControllerTest, HandbrakeReleasesTheServiceBrakes) {
    // Front-wheel drive, so the service brakes (front) and the handbrake (rear) act on different wheels.
    struct Case {
        // Handbrake torque is 6000 times the input, so 0.09 gives 540 at the rear. From 0.1 on,
        // the service brakes let go even though the brake pedal is fully down.
        float handbrake;
        float front, rear;
    } cases[] = {{0.0f, 2000, 0}, {0.09f, 2000, 540}, {0.1f, 0, 600}, {1.0f, 0, 6000}};
    TestCar t = SettledCar([](Car_Controller& c) { c._propulsion = Car_Controller::Propulsion::FWD; });
    Car_Controller& c = *t.car;
    for (const Case& k : cases) {
        // Each round starts again from 10 m/s forwards and not reversing, because a brake held
        // near rest would put the car into reverse instead of braking it.
        t.body->SetVelocity(Vector3(0, 0, 10));
        c.velocityDir = Vector3(0, 0, 10);
        c.reversing = false;
        c.brakeInput = 1.0f;
        c.handbrakeInput = k.handbrake;
        StepController(t);
        EXPECT_FLOAT_EQ(t.wheels[0]->brakeTorque, k.front) << k.handbrake;
        EXPECT_FLOAT_EQ(t.wheels[1]->brakeTorque, k.front) << k.handbrake;
        EXPECT_FLOAT_EQ(t.wheels[2]->brakeTorque, k.rear) << k.handbrake;
        EXPECT_FLOAT_EQ(t.wheels[3]->brakeTorque, k.rear) << k.handbrake;
    }
}

TEST_F(CarControllerTest, BrakeLightsShowAboveAThirdOfTheBrake) {
    TestCar t = SettledCar();
    SceneObject& lights = CreateObject("BrakeLights", &t.root->transform());
    t.car->brakelightGroup = lights;
    // The threshold itself, 0.3, leaves the lights off; 0.31 turns them on.
    for (float brake : {0.0f, 0.3f, 0.31f, 1.0f}) {
        t.car->brakeInput = brake;
        StepController(t);
        EXPECT_EQ(lights.activeSelf(), brake > 0.3f) << brake;
    }
}

TEST_F(CarControllerTest, NitroNeedsThrottleAndEnableNitro) {
    TestCar t = SettledCar([](Car_Controller& c) { c.enableNitro = true; });
    Car_Controller& c = *t.car;
    const float dt = Time::fixedDeltaTime();
    c.nitroCapacity = 1.0f;
    // This is only the request. Burning also takes throttle, enableNitro and something in the
    // tank, and the steps below withhold these one at a time.
    c.usingNitro = true;

    c.motorInput = 0.0f;  // no throttle: nothing burns, and the held request stops the refill
    StepController(t);
    EXPECT_EQ(c.nitroCapacity, 1.0f);
    EXPECT_EQ(c.topSpeed, 150.0f);

    c.motorInput = 1.0f;
    c.enableNitro = false;
    StepController(t);
    EXPECT_EQ(c.nitroCapacity, 1.0f);
    EXPECT_EQ(c.topSpeed, 150.0f);

    c.enableNitro = true;
    StepController(t);
    // Burning takes 0.05 of a tank per second, so one 0.02 s step brings 1.0 down to 0.999 and a
    // full tank lasts 20 s.
    EXPECT_FLOAT_EQ(c.nitroCapacity, 1.0f - 0.05f * dt);
    EXPECT_EQ(c.topSpeed, 170.0f);
    StepController(t);
    EXPECT_EQ(c.speedLimit, 170.0f);  // the new top speed is the limit from the next step

    // Released: top speed back, and the tank refills at its rate.
    c.usingNitro = false;
    const float before = c.nitroCapacity;
    StepController(t);
    EXPECT_EQ(c.topSpeed, 150.0f);
    // The refill runs at 0.01 per second, five times slower than the burn.
    EXPECT_FLOAT_EQ(c.nitroCapacity, before + 0.01f * dt);

    // An empty tank with the request held: no burn, no refill.
    c.nitroCapacity = 0.0f;
    c.usingNitro = true;
    StepController(t);
    EXPECT_EQ(c.nitroCapacity, 0.0f);
    EXPECT_EQ(c.topSpeed, 150.0f);
}

TEST_F(CarControllerTest, UncontrollableCarKeepsItsWheelSettingsButIsStillLimitedAndStabilised) {
    TestCar t = SettledCar();
    Car_Controller& c = *t.car;
    c.controllable = false;
    // Arbitrary values that the inputs below would not produce: if they are still there after the
    // step, the driver's part of it was skipped.
    t.wheels[2]->motorTorque = 123.0f;
    t.wheels[0]->steerAngle = 7.0f;
    t.wheels[3]->brakeTorque = 45.0f;
    c.motorInput = 1.0f;
    c.steerInput = -1.0f;
    c.brakeInput = 1.0f;
    t.body->SetVelocity(Vector3(0, 0, 100));
    // 100 m/s is about 224 mph, well above the limit of 150. It is set by hand because no frame
    // runs to work it out.
    c.currentSpeed = 224;
    StepController(t);
    EXPECT_EQ(t.wheels[0]->steerAngle, 7.0f);
    EXPECT_EQ(t.wheels[3]->brakeTorque, 45.0f);
    EXPECT_FALSE(c.reversing);
    // The limiter: speed back to 150 mph and the driven pair's torque cleared.
    EXPECT_NEAR(Vec::Magnitude(t.body->velocity()), 150.0f / 2.237f, 1e-3f);
    // The 123 set above is gone: cutting the drive above the limit does not wait for the car to be
    // controllable.
    EXPECT_EQ(t.wheels[2]->motorTorque, 0.0f);
}

TEST_F(CarControllerTest, AntiRollBarsWorkWhileUncontrollable) {
    // Tipped on its side a little and let go: the bars hold the roll down.
    auto maxRoll = [&](float antiRoll) {
        // The bar strength also gives the place, 0 or 80 along X. The car is never made
        // controllable, so whatever holds the roll down works without a driver.
        TestCar t = BuildCar(Vector3(antiRoll / 100.0f, 0, 0), [&](Car_Controller& c) { c.antiRollAmount = antiRoll; });
        RunSteps(engine, 50);
        // A push of 1.5 rad/s about Z, the car's long axis, sets it rolling after it has settled.
        t.body->SetAngularVelocity(Vector3(0, 0, 1.5f));
        float worst = 0;
        for (int i = 0; i < 50; ++i) {
            RunSteps(engine, 1);
            // Euler angles may read 359 for a lean of one degree the other way; DeltaAngle turns
            // that into -1, so the worst roll is not overstated.
            const float roll = std::fabs(Mathf::DeltaAngle(0.0f, t.root->transform().eulerAngles().z));
            worst = std::max(worst, roll);
        }
        engine::DestroyImmediate(*t.root);
        return worst;
    };
    const float without = maxRoll(0.0f);
    const float with = maxRoll(8000.0f);
    // The bars must take at least a tenth off the worst roll, so a difference of mere noise does
    // not pass.
    EXPECT_LT(with, without * 0.9f) << "with " << with << " without " << without;
}

TEST_F(CarControllerTest, DownforcePressesAMovingCarDown) {
    TestCar t = BuildCar(Vector3(0, 50, 0), [](Car_Controller& c) { c.downforce = 100.0f; });
    // Without gravity, and high above the ground, downforce is left to change the vertical speed:
    // 100 × 30 / 1200 × 0.02 = 0.05 m/s downwards in one step.
    t.body->SetUseGravity(false);
    engine.Step();
    t.car->Unfreeze();
    t.body->SetVelocity(Vector3(0, 0, 30));
    const float before = t.body->velocity().y;
    RunSteps(engine, 1);
    // 100 N per m/s at 30 m/s on 1200 kg for one 0.02 s step.
    EXPECT_NEAR(t.body->velocity().y - before, -100.0f * 30.0f / 1200.0f * 0.02f, 2e-3f);
}

TEST_F(CarControllerTest, DriftRaceDrivesAFrontDriverAtTheRearWithoutHelpers) {
    SceneObject& holder = CreateObject("RaceManager");
    // The holder is inactive while the manager is added, so the race type is set and the component
    // disabled before activation makes it the instance the car looks up.
    holder.SetActive(false);
    RaceManager& race = holder.AddComponent<RaceManager>();
    race._raceType = RaceManager::RaceType::Drift;
    race.SetEnabled(false);  // only its single instance is wanted here
    holder.SetActive(true);
    ASSERT_EQ(RaceManager::instance.get(), &race);

    TestCar t = BuildCar(Vector3(0.0f), [](Car_Controller& c) {
        // Front-wheel drive and a released car are chosen on purpose: setup has to override both
        // in a drift race.
        c._propulsion = Car_Controller::Propulsion::FWD;
        c.controllable = true;
    });
    RunSteps(engine, 50);
    Car_Controller& c = *t.car;
    EXPECT_EQ(c._propulsion, Car_Controller::Propulsion::RWD);
    EXPECT_EQ(c.steerHelper, 0.0f);
    EXPECT_EQ(c.traction, 0.0f);
    EXPECT_EQ(log.Count("Setting propulsion to RWD for the drift race"), 1);
    EXPECT_FALSE(c.controllable) << "in a race the race manager releases the car";
    c.controllable = true;
    // Remembered so that the check below can show the step left the front tyres alone.
    const float frontStiffness = t.wheels[0]->sidewaysFriction.stiffness;
    c.motorInput = 1.0f;
    StepController(t);
    // Stiffness is 1 plus traction, and the drift race has set traction to 0.
    EXPECT_FLOAT_EQ(t.wheels[2]->sidewaysFriction.stiffness, 1.0f);
    EXPECT_FLOAT_EQ(t.wheels[3]->sidewaysFriction.stiffness, 1.0f);
    EXPECT_EQ(t.wheels[0]->sidewaysFriction.stiffness, frontStiffness);
    EXPECT_FLOAT_EQ(t.wheels[2]->motorTorque, 800.0f);
    EXPECT_EQ(t.wheels[0]->motorTorque, 0.0f);
}

TEST_F(CarControllerTest, TractionStiffensOnlyTheDrivenPair) {
    // The driven rear pair gets 1 + 0.7 = 1.7, while the front stays at 1.
    TestCar t = SettledCar([](Car_Controller& c) { c.traction = 0.7f; });
    StepController(t);
    EXPECT_FLOAT_EQ(t.wheels[2]->sidewaysFriction.stiffness, 1.7f);
    EXPECT_FLOAT_EQ(t.wheels[3]->sidewaysFriction.stiffness, 1.7f);
    EXPECT_FLOAT_EQ(t.wheels[0]->sidewaysFriction.stiffness, 1.0f);
}

TEST_F(CarControllerTest, ATemplateWithoutItsWheelsIsReportedAndStaysPut) {
    SceneObject& root = CreateObject("Broken");
    // A body and a controller but no wheel objects, with throttle and control given, so only the
    // missing parts can keep it still.
    root.AddComponent<RigidBody>();
    auto& c = root.AddComponent<Car_Controller>();
    c.controllable = true;
    c.motorInput = 1.0f;
    engine.RunFrames(10);
    // One message names every missing part, and it is logged once although ten frames have run.
    EXPECT_EQ(
        log.Count("Car_Controller on \"Broken\" lacks its FL wheel mesh, FL wheel collider, FR wheel mesh, FR wheel "
                  "collider, RL wheel mesh, RL wheel collider, RR wheel mesh, RR wheel collider; the vehicle will not "
                  "drive"),
        1);
    EXPECT_EQ(c.currentSpeed, 0.0f);
}

TEST_F(CarControllerTest, FindsTheDriftScorerOnItsVehicle) {
    TestCar t = BuildCar();
    // Added before the first frame, since that is when the controller looks for it.
    t.root->AddComponent<Trelvik::DriftPointController>();
    engine.Step();
    EXPECT_EQ(t.car->mydrifter.get(), t.root->GetComponent<Trelvik::DriftPointController>());
}

}  // namespace

namespace {

TEST_F(CarControllerTest, SteerHelperTurnsTheVelocityWithTheCarWhileAllWheelsAreDown) {
    TestCar t = SettledCar();
    Car_Controller& c = *t.car;
    const float yaw = t.root->transform().eulerAngles().y;
    // The velocity turns by the yaw change since the last step, times 0.8 × 0.5: a change of 4
    // degrees turns it 1.6, and one of -2 turns it -0.8. A jump of 12 degrees is too large to
    // follow and turns it not at all.
    struct Case {
        float remembered;  // yaw remembered from the step before
        float turned;      // degrees the velocity turns
    } cases[] = {{yaw - 4.0f, 4.0f * 0.8f * 0.5f}, {yaw + 2.0f, -2.0f * 0.8f * 0.5f}, {yaw - 12.0f, 0.0f}};
    for (const Case& k : cases) {
        t.body->SetVelocity(Vector3(0, 0, 10));
        // The car itself stands still in yaw; changing the remembered angle has the same effect as
        // having turned since the last step.
        c.currentRotation = k.remembered;
        StepController(t);
        const Vector3 v = t.body->velocity();
        // With x first and z second, atan2 gives the angle away from straight ahead, positive
        // towards +X.
        EXPECT_NEAR(std::atan2(v.x, v.z) * Mathf::Rad2Deg, k.turned, 1e-3f) << k.remembered - yaw;
        // The memory is brought up to date even when the jump was ignored; otherwise the next step
        // would see the same large change again.
        EXPECT_FLOAT_EQ(c.currentRotation, yaw);
    }
    // A wheel off the ground: velocity and memory left alone.
    t.root->transform().SetPosition(Vector3(0, 5, 0));
    // One engine step in the air renews the wheel contacts, which a direct controller call would
    // not do.
    RunSteps(engine, 1);
    t.body->SetVelocity(Vector3(0, 0, 10));
    c.currentRotation = yaw - 4.0f;
    StepController(t);
    EXPECT_NEAR(t.body->velocity().x, 0.0f, 1e-4f);
    // Unlike the ignored jump, a step with a wheel in the air does not update the memory.
    EXPECT_EQ(c.currentRotation, yaw - 4.0f);
}

TEST_F(CarControllerTest, EngineNoteFollowsSpeedAndThrottleByFrameSteps) {
    TestCar t =
        SettledCar([](Car_Controller& c) { c.engineAudioSource = CreateObject("Engine").AddComponent<AudioSource>(); });
    Car_Controller& c = *t.car;
    AudioSource& engineSource = *c.engineAudioSource.get();
    engineSource.pitch = 1.0f;
    engineSource.volume = 0.75f;
    // No drive torque is applied, so the speed stays near 20 mph, while the throttle input still
    // shapes the volume.
    t.car->controllable = false;
    t.body->SetVelocity(Vector3(0, 0, 20.0f / 2.237f));  // 20 mph in gear 1: the note aims at 1 + 20 / 25
    c.motorInput = 1.0f;
    engine.Step();  // the note follows the speed shown last frame (0 here); the volume the throttle now
    EXPECT_FLOAT_EQ(engineSource.pitch, 1.0f);
    EXPECT_FLOAT_EQ(engineSource.volume, 0.8f);
    engine.Step();
    // Pitch and volume each move by at most 0.05 a frame. The pitch starts a frame later because
    // it works from the speed of the frame before.
    EXPECT_FLOAT_EQ(engineSource.pitch, 1.05f);
    EXPECT_FLOAT_EQ(engineSource.volume, 0.85f);
    engine.RunFrames(30);
    // From 1.0 to about 1.8 takes 16 steps of 0.05, so 32 frames are enough. The tolerance is a
    // little over one step, for a target that moves as the car slows.
    EXPECT_NEAR(engineSource.pitch, 1.0f + c.currentSpeed / 25.0f, 0.06f);
    // The volume needs 20 steps from 0.75 to 1.75 and then stays there.
    EXPECT_FLOAT_EQ(engineSource.volume, 1.75f);
}

TEST_F(CarControllerTest, SlipstreamPullsOnlyBehindAnotherRacer) {
    // A racer (a body, as every racer is) standing 15 m ahead; the car closes on it at 25 m/s with the throttle down.
    auto gain = [&](const char* layer, bool racerAhead) {
        SceneObject& leader = CreateObject("Leader");
        leader.transform().SetPosition(Vector3(0, 0, 15));
        leader.SetLayer(LayerMask::NameToLayer(layer));
        // This component is what makes the body ahead a racer. Without it, the same obstacle gives
        // the baseline.
        if (racerAhead) leader.AddComponent<Trelvik::Statistics>();
        // Kinematic, so the leader stays where it is put.
        leader.AddComponent<RigidBody>().SetIsKinematic(true);
        // The collider sits on a child, as on a real car, so a hit on it has to be traced up to
        // the racer that owns it.
        SceneObject& shell = CreateObject("Shell", &leader.transform());
        shell.SetLayer(LayerMask::NameToLayer(layer));
        auto& box = shell.AddComponent<BoxCollider>();
        box.SetSize(Vector3(2, 1.4f, 4));
        box.SetCenter(Vector3(0, 0.7f, 0));
        TestCar t = SettledCar([](Car_Controller& c) {
            c.enableSlipstream = true;
            // A ray at 0.6 meets the leader's box, which reaches from 0 to 1.4 above the ground.
            c.slipstreamRayHeight = 0.6f;
        });
        t.root->AddComponent<Trelvik::Statistics>();  // the car is a racer too: its own body never counts
        t.body->SetVelocity(Vector3(0, 0, 25));
        t.car->currentSpeed = 56;
        t.car->motorInput = 1.0f;
        // The throttle is down because the slipstream needs it, but with no engine torque and no
        // boost it adds no speed of its own.
        t.car->engineTorque = 0.0f;
        t.car->boost = 0.0f;
        RunSteps(engine, 1);
        const float before = t.body->velocity().z;
        // Six steps at 25 m/s cover about 3 m, so the car stays behind the leader throughout.
        RunSteps(engine, 5);
        const float after = t.body->velocity().z;
        // Car and leader are both removed, so the next measurement starts with an empty road.
        DestroyImmediate(*t.root);
        DestroyImmediate(leader);
        return after - before;
    };
    const float open = gain("Default", false);
    const float behindRacer = gain("Default", true);
    const float behindGhost = gain("IgnoreCollision", true);
    // Drag and rolling losses are the same in both runs, so the difference is the pull alone: 2.5
    // m/s² over five 0.02 s steps gives 0.25 m/s.
    EXPECT_NEAR(behindRacer - open, 2.5f * 5 * 0.02f, 0.02f);
    // A racer on the IgnoreCollision layer gives no pull, so the gain equals that behind a plain
    // obstacle.
    EXPECT_NEAR(behindGhost, open, 1e-3f);
}

}  // namespace
