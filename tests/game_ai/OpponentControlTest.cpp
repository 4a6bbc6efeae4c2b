// The computer driver's rules: difficulty presets, the inputs it writes, the probes and overtaking, nitro and
// brake zones.
#include <cmath>

#include "AiFixture.h"
#include "engine/core/Random.h"
#include "game/vehicle/Brakezone.h"

namespace aitest {
namespace {

using AiDifficulty = OpponentControl::AiDifficulty;
using AiState = OpponentControl::AiState;

TEST(DifficultyTest, PresetsSetTheirGainsAndDrawWanderAndNitroInTheirRanges) {
    struct Case {
        AiDifficulty difficulty;
        float gain;
        float wanderLo, wanderHi, nitroLo, nitroHi;
    };
    const Case cases[] = {{AiDifficulty::Easy, 0.5f, 0.5f, 0.75f, 0.0f, 0.25f},
                          {AiDifficulty::Meduim, 0.8f, 0.1f, 0.25f, 0.25f, 0.75f},
                          {AiDifficulty::Hard, 1.0f, 0.0f, 0.0f, 0.5f, 1.0f}};
    engine::Random::InitState(99);
    for (const Case& c : cases) {
        float nitroMin = 2.0f, nitroMax = -1.0f;
        for (int i = 0; i < 400; ++i) {
            OpponentControl d;
            d.SetDifficulty(c.difficulty);
            EXPECT_EQ(d.difficulty, c.difficulty);
            EXPECT_FLOAT_EQ(d.accelerationSensitivity, c.gain);
            EXPECT_FLOAT_EQ(d.brakeSensitivity, c.gain);
            EXPECT_GE(d.accelerationWander, c.wanderLo);
            EXPECT_LE(d.accelerationWander, c.wanderHi);
            EXPECT_GE(d.nitroProbability, c.nitroLo);
            EXPECT_LE(d.nitroProbability, c.nitroHi);
            nitroMin = std::min(nitroMin, d.nitroProbability);
            nitroMax = std::max(nitroMax, d.nitroProbability);
            // Nothing else moves with the difficulty.
            EXPECT_FLOAT_EQ(d.steerSensitivity, 0.01f);
            EXPECT_FLOAT_EQ(d.cautionSpeed, 0.3f);
            EXPECT_FLOAT_EQ(d.overtakeStrength, 1.5f);
        }
        // The draws spread over the range rather than sticking to one value.
        EXPECT_GT(nitroMax - nitroMin, 0.8f * (c.nitroHi - c.nitroLo))
            << OpponentControl::AiDifficultyName(c.difficulty);
    }
}

TEST(DifficultyTest, CustomKeepsTheVehiclesTuningAndItsDifficulty) {
    OpponentControl d;
    d.SetDifficulty(AiDifficulty::Hard);
    d.accelerationSensitivity = 0.33f;
    d.nitroProbability = 0.7f;
    d.SetDifficulty(AiDifficulty::Custom);
    EXPECT_EQ(d.difficulty, AiDifficulty::Hard);
    EXPECT_FLOAT_EQ(d.accelerationSensitivity, 0.33f);
    EXPECT_FLOAT_EQ(d.nitroProbability, 0.7f);
    EXPECT_FLOAT_EQ(d.accelerationWander, 0.0f);
}

using OpponentControlTest = AiFixture;

TEST_F(OpponentControlTest, FeedInputSplitsThrottleMirrorsSteerWhenBackingUpAndAddsTheSwerveTwice) {
    Build();
    engine.Step();
    struct Case {
        bool reverse;
        float avoidance;
        float throttle, steer;
        float motor, brake, steerInput;
    };
    const Case cases[] = {
        {false, 0.0f, 0.7f, 0.2f, 0.7f, 0.0f, 0.2f},     // accelerating
        {false, 0.0f, -0.4f, -0.3f, 0.0f, 0.4f, -0.3f},  // braking with the throttle's magnitude
        {false, 0.0f, 3.0f, 0.0f, 1.0f, 0.0f, 0.0f},     // clamped
        {false, -0.05f, 0.5f, 0.1f, 0.5f, 0.0f, 0.0f},   // swerve enters twice: 0.1 + 2 × −0.05
        {true, 0.0f, 0.8f, 0.4f, 0.0f, 1.0f, -0.4f},     // backing up: full brake, steer mirrored
        {true, 0.05f, -0.2f, 0.4f, 0.0f, 1.0f, -0.3f},   // the swerve is not mirrored
    };
    for (const Case& c : cases) {
        driver->reverse = c.reverse;
        driver->avoidanceSteer = c.avoidance;
        car->handbrakeInput = 1.0f;
        driver->FeedInput(c.throttle, c.throttle, c.steer);
        EXPECT_FLOAT_EQ(car->motorInput, c.motor);
        EXPECT_FLOAT_EQ(car->brakeInput, c.brake);
        EXPECT_NEAR(car->steerInput, c.steerInput, 1e-6f);
        EXPECT_FLOAT_EQ(car->handbrakeInput, 0.0f);
    }
}

// A car that slid wide or was spun by a push: full throttle kept its driven wheels spinning and the car turning
// circles round its own tail on the road, and a brake held with the car sideways or rolling backwards is the
// vehicle's reverse gear. The driver lifts off until the tyres grip again, brakes only while the car still moves
// forwards, and never brakes rolling backwards.
TEST_F(OpponentControlTest, ASlidingCarGetsNoThrottleAndOneNotMovingForwardsIsNeverBraked) {
    SceneObject* aim = nullptr;
    Build([&] {
        aim = &engine::CreateObject("Aim");
        aim->transform().SetPosition(Vector3(0.0f, 0.0f, 30.0f));
    });
    engine.Step();
    stats->target = &aim->transform();
    driver->IsNavigateAIStart = true;
    driver->accelerationWander = 0.0f;
    car->topSpeed = 100.0f;
    struct Case {
        const char* what;
        Vector3 velocity;  // in the car's frame, m/s
        float speed;       // the speedometer
        bool reverse;
        bool sliding;
        float motor, brake;
    };
    const Case cases[] = {
        {"straight, too fast", {0.0f, 0.0f, 50.0f}, 110.0f, false, false, 0.0f, 1.0f},
        {"cornering", {1.5f, 0.0f, 10.0f}, 22.0f, false, false, 1.0f, 0.0f},
        {"sliding, too fast", {30.0f, 0.0f, 20.0f}, 110.0f, false, true, 0.0f, 1.0f},
        {"sideways, too fast", {30.0f, 0.0f, 0.5f}, 110.0f, false, true, 0.0f, 0.0f},
        {"turning circles on the throttle", {-4.0f, 0.0f, 5.0f}, 14.0f, false, true, 0.0f, 0.0f},
        {"rolling backwards, too fast", {2.0f, 0.0f, -50.0f}, 110.0f, false, false, 0.0f, 0.0f},
        {"rolling backwards, slow", {0.0f, 0.0f, -8.0f}, 18.0f, false, false, 1.0f, 0.0f},
        {"nudged sideways at walking pace", {1.5f, 0.0f, 0.5f}, 4.0f, false, false, 1.0f, 0.0f},
        {"backing up", {0.0f, 0.0f, -8.0f}, 18.0f, true, false, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        driver->reverse = c.reverse;
        car->velocityDir = c.velocity;
        car->currentSpeed = c.speed;
        driver->FixedUpdate();
        EXPECT_EQ(driver->sliding, c.sliding) << c.what;
        EXPECT_FLOAT_EQ(car->motorInput, c.motor) << c.what;
        EXPECT_FLOAT_EQ(car->brakeInput, c.brake) << c.what;
    }
}

// On a car near the limit of its tyres a throttle held flat until the slide rule cuts it spun the rear-drive cars
// out of the corners, and a full brake with the wheels turned locked the driven pair and swung the tail round.
// The throttle eases as the car starts to slide, as the driven wheels spin and as the rear tyres slide past their
// grip peak; the brake eases with the steering lock and lets locked wheels roll again.
TEST(EaseToTheGripTest, ThrottleAndBrakeEaseWithSlipLockAndSpin) {
    using Tyres = OpponentControl::TyreReading;
    struct Case {
        const char* what;
        float throttle, steer;
        Tyres tyres;  // body slip in degrees, driven forward slip and its peak, rear sideways slip and its peak
        float eased;
    };
    const Case cases[] = {
        {"gripping, full throttle", 1.0f, 0.3f, {3.0f, 0.05f, 0.2f, 0.04f, 0.08f}, 1.0f},
        {"halfway to a slide", 1.0f, 0.3f, {17.5f, 0.05f, 0.2f, 0.04f, 0.08f}, 0.5f},
        {"a gentle throttle under the limit", 0.3f, 0.3f, {17.5f, 0.05f, 0.2f, 0.04f, 0.08f}, 0.3f},
        {"driven wheels spinning", 1.0f, 0.0f, {0.0f, 0.3f, 0.2f, 0.0f, 0.08f}, 0.5f},
        {"rear tyres past their peak", 1.0f, 0.5f, {5.0f, 0.0f, 0.2f, 0.12f, 0.08f}, 0.5f},
        {"spinning and the tail out", 1.0f, 0.5f, {5.0f, 0.3f, 0.2f, 0.12f, 0.08f}, 0.25f},
        {"rear tyres sliding at twice the peak", 1.0f, 0.5f, {5.0f, 0.0f, 0.2f, 0.16f, 0.08f}, 0.0f},
        {"no tyre reading", 1.0f, 0.0f, {}, 1.0f},
        {"sideways: the slide rule's", 1.0f, 0.0f, {100.0f, 0.5f, 0.2f, 0.5f, 0.08f}, 1.0f},
        {"braking straight", -1.0f, 0.0f, {0.0f, -0.05f, 0.2f, 0.0f, 0.08f}, -1.0f},
        {"braking halfway to full lock", -1.0f, 0.55f, {0.0f, -0.05f, 0.2f, 0.0f, 0.08f}, -0.7f},
        {"braking at full lock", -1.0f, -1.0f, {0.0f, -0.05f, 0.2f, 0.0f, 0.08f}, -0.4f},
        {"a light brake at full lock", -0.2f, 1.0f, {0.0f, -0.05f, 0.2f, 0.0f, 0.08f}, -0.2f},
        {"braking with a touch of steering", -1.0f, 0.1f, {0.0f, -0.05f, 0.2f, 0.0f, 0.08f}, -1.0f},
        {"driven wheels locking", -1.0f, 0.0f, {0.0f, -0.3f, 0.2f, 0.0f, 0.08f}, -0.5f},
        {"driven wheels locked", -1.0f, 0.0f, {0.0f, -1.0f, 0.2f, 0.0f, 0.08f}, -OpponentControl::kLockedBrake},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(OpponentControl::EaseToTheGrip(c.throttle, c.steer, c.tyres), c.eased, 1e-5f) << c.what;
}

TEST_F(OpponentControlTest, ProbesStartInsideTheOwnCarButNeverSeeIt) {
    Build();
    engine.Step();
    driver->Sensors();
    EXPECT_FALSE(driver->somethingFront);
    EXPECT_FALSE(driver->somethingLeft);
    EXPECT_FALSE(driver->somethingRight);
    EXPECT_FLOAT_EQ(driver->avoidanceSteer, 0.0f);
    EXPECT_EQ(driver->aiState, AiState::FollowingPath);
}

TEST_F(OpponentControlTest, RacersAlongsideMakeItSwerveAwayAndTheLeftOneWins) {
    SceneObject* right = nullptr;
    SceneObject* left = nullptr;
    Build([&] {
        right = &Racer("Right", Vector3(2.3f, 0.0f, 0.0f));
        left = &Racer("Left", Vector3(-30.0f, 0.0f, 0.0f));
    });
    engine.Step();
    driver->Sensors();
    EXPECT_TRUE(driver->somethingRight);
    EXPECT_FALSE(driver->somethingLeft);
    EXPECT_FLOAT_EQ(driver->avoidanceSteer, -0.5f * driver->avoidanceSensitivity);

    Place(*left, Vector3(-2.3f, 0.0f, 0.0f));
    driver->Sensors();
    EXPECT_TRUE(driver->somethingRight);
    EXPECT_TRUE(driver->somethingLeft);
    EXPECT_FLOAT_EQ(driver->avoidanceSteer, 0.5f * driver->avoidanceSensitivity);
}

TEST_F(OpponentControlTest, AWallAlongsideIsSeenButNotAvoided) {
    Build([&] { Wall(Vector3(2.2f, 0.0f, 0.0f), Vector3(1.0f, 3.0f, 10.0f)); });
    engine.Step();
    driver->Sensors();
    EXPECT_TRUE(driver->somethingRight);
    EXPECT_FLOAT_EQ(driver->avoidanceSteer, 0.0f);
}

TEST_F(OpponentControlTest, ARacerAheadIsOvertakenOnTheOtherSide) {
    SceneObject* ahead = nullptr;
    Build([&] { ahead = &Racer("Ahead", Vector3(0.8f, 0.0f, 10.0f)); });
    engine.Step();
    driver->Sensors();
    EXPECT_TRUE(driver->somethingFront);
    EXPECT_EQ(driver->overtakeTarget.get(), &ahead->transform());
    engine.Step();
    EXPECT_EQ(driver->aiState, AiState::Overtaking);
    EXPECT_TRUE(driver->overtakeNow);
    // Ahead and a little to the right: aim to the left of the path.
    EXPECT_FLOAT_EQ(driver->avoidOffset, -driver->overtakeStrength);
}

// Nose to tail at full throttle, a pack pushed a car pinned against a barrier along at walking pace for seconds,
// too fast for any of them to count as stuck. A racer the forward probes see ahead is followed instead: its own
// speed plus what the gap beyond kFollowStop closes in kFollowHeadway. Not followed: a racer alongside whose flank
// an outer probe catches (two cars side by side would each wait for the other), a ghost, one out of reach.
TEST_F(OpponentControlTest, ARacerCloseAheadIsFollowedNotPushed) {
    SceneObject* aim = nullptr;
    SceneObject* other = nullptr;
    Build([&] {
        aim = &engine::CreateObject("Aim");
        aim->transform().SetPosition(Vector3(0.0f, 0.0f, 60.0f));
        other = &Racer("Other", Vector3(0.0f, 0.0f, 100.0f));
    });
    engine.Step();
    driver->CancelInvoke("Sensors");
    stats->target = &aim->transform();
    driver->IsNavigateAIStart = true;
    driver->accelerationWander = 0.0f;
    car->topSpeed = 100.0f;
    car->currentSpeed = 9.0f;
    constexpr float mph = Car_Controller::kMphFactor;
    const float free = 100.0f;
    struct Case {
        const char* what;
        Vector3 at;      // the other racer's origin; its box reaches 2.1 m to either end
        float velocity;  // its speed along +z, m/s
        bool ghost;
        float required;  // the speed this driver wants, mph
    };
    const Case cases[] = {
        {"nose to tail behind a crawling racer", {0.0f, 0.0f, 4.4f}, 2.0f, false, 2.0f * mph},
        {"nose to tail behind a parked racer", {0.3f, 0.0f, 4.4f}, 0.0f, false, 0.0f},
        {"8 m behind a crawling racer", {0.0f, 0.0f, 10.1f}, 2.0f, false, (2.0f + 5.0f / 0.5f) * mph},
        {"half a car to the side, caught by the outer probe", {1.6f, 0.0f, 4.4f}, 2.0f, false, 2.0f * mph},
        {"alongside, a touch ahead", {2.35f, 0.0f, 2.2f}, 0.0f, false, free},
        {"a ghost right ahead", {0.0f, 0.0f, 4.4f}, 0.0f, true, free},
        {"out of the probes' reach", {0.0f, 0.0f, 21.0f}, 0.0f, false, free},
    };
    const int ghostLayer = engine::LayerMask::NameToLayer("IgnoreCollision");
    for (const Case& c : cases) {
        Place(*other, c.at);
        other->SetLayerRecursively(c.ghost ? ghostLayer : 0);
        driver->Sensors();
        other->GetComponent<Car_Controller>()->velocityDir = Vector3(0.0f, 0.0f, c.velocity);
        driver->FixedUpdate();
        EXPECT_NEAR(driver->requiredSpeed, c.required, 1e-3f) << c.what;
        // Faster than the racer it follows, the driver brakes rather than pushes.
        if (c.required < car->currentSpeed) {
            EXPECT_FLOAT_EQ(car->motorInput, 0.0f) << c.what;
            EXPECT_GT(car->brakeInput, 0.0f) << c.what;
        }
    }
}

TEST_F(OpponentControlTest, ARacerOnTheIgnoreLayerBlocksTheProbeButIsNotOvertaken) {
    Build([&] {
        SceneObject& ghost = Racer("Ghost", Vector3(0.0f, 0.0f, 10.0f));
        ghost.SetLayerRecursively(engine::LayerMask::NameToLayer("IgnoreCollision"));
    });
    engine.Step();
    driver->Sensors();
    EXPECT_TRUE(driver->somethingFront);
    EXPECT_FALSE(driver->overtakeTarget);
}

TEST_F(OpponentControlTest, OvertakingEndsWhenTheRacerIsPassedLostOrTimeRunsOut) {
    struct Case {
        const char* what;
        Vector3 moveTo;  // where the overtaken racer goes once the manoeuvre runs
        double seconds;  // how long until it must have ended
    };
    const Case cases[] = {
        {"left 6 m behind", Vector3(0.0f, 0.0f, -6.0f), 0.1},
        {"more than 20 m ahead", Vector3(0.0f, 0.0f, 21.0f), 0.1},
        {"kept 10 m ahead", Vector3(0.0f, 0.0f, 10.0f), 5.2},
    };
    SceneObject* ahead = nullptr;
    Build([&] { ahead = &Racer("Ahead", Vector3(0.0f, 0.0f, 10.0f)); });
    engine.Step();
    driver->CancelInvoke("Sensors");  // the scan would start the next manoeuvre at once: probe by hand
    for (const Case& c : cases) {
        Place(*ahead, Vector3(0.0f, 0.0f, 10.0f));
        driver->Sensors();
        engine.Step();
        ASSERT_EQ(driver->aiState, AiState::Overtaking) << c.what;
        // Behind but close is still being passed.
        if (c.moveTo.z < 0) {
            Place(*ahead, Vector3(0.0f, 0.0f, -4.0f));
            Run(0.1);
            EXPECT_EQ(driver->aiState, AiState::Overtaking) << c.what;
        }
        Place(*ahead, c.moveTo);
        if (c.seconds > 1.0) {
            Run(c.seconds - 0.5);
            EXPECT_EQ(driver->aiState, AiState::Overtaking) << c.what;
            Run(0.5);
        } else {
            Run(c.seconds);
        }
        EXPECT_EQ(driver->aiState, AiState::FollowingPath) << c.what;
        EXPECT_FALSE(driver->overtakeNow) << c.what;
        EXPECT_FLOAT_EQ(driver->overtakeCounter, 0.0f) << c.what;
    }
}

TEST_F(OpponentControlTest, NitroBurnsForFiveSecondsButNotWithSomethingAhead) {
    SceneObject* pickup = nullptr;
    Build([&] {
        pickup = &engine::CreateObject("Nitro");
        pickup->SetTag("NitroTrigger");
        pickup->transform().SetPosition(Vector3(100.0f, 0.0f, 0.0f));  // the test says when the car meets it
        pickup->AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    });
    engine.Step();
    driver->nitroProbability = 1.0f;
    auto& volume = *pickup->GetComponent<engine::BoxCollider>();

    driver->somethingFront = true;
    driver->OnTriggerEnter(volume);
    EXPECT_FALSE(car->usingNitro);
    Run(5.1);

    driver->somethingFront = false;
    driver->OnTriggerEnter(volume);
    EXPECT_TRUE(car->usingNitro);
    Run(4.9);
    EXPECT_TRUE(car->usingNitro);
    Run(0.2);
    EXPECT_FALSE(car->usingNitro);

    // A knocked-out driver takes no nitro, and neither does one that never draws under its chance.
    stats->knockedOut = true;
    driver->OnTriggerEnter(volume);
    EXPECT_FALSE(car->usingNitro);
    stats->knockedOut = false;
    driver->nitroProbability = -1.0f;
    driver->OnTriggerEnter(volume);
    EXPECT_FALSE(car->usingNitro);
}

TEST_F(OpponentControlTest, HandingTheCarBackMidBurnEndsTheNitro) {
    SceneObject* pickup = nullptr;
    Build([&] {
        pickup = &engine::CreateObject("Nitro");
        pickup->SetTag("NitroTrigger");
        pickup->transform().SetPosition(Vector3(100.0f, 0.0f, 0.0f));
        pickup->AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    });
    engine.Step();
    driver->nitroProbability = 1.0f;
    driver->OnTriggerEnter(*pickup->GetComponent<engine::BoxCollider>());
    ASSERT_TRUE(car->usingNitro);
    Run(1.0);
    driver->SetEnabled(false);
    EXPECT_FALSE(car->usingNitro);
    Run(5.0);
    EXPECT_FALSE(car->usingNitro);
}

TEST_F(OpponentControlTest, BrakeZoneSpeedHoldsInsideAndForAKnockedOutDriverAfterwards) {
    SceneObject* zone = nullptr;
    Build([&] {
        zone = &engine::CreateObject("Zone");
        zone->transform().SetPosition(Vector3(100.0f, 0.0f, 0.0f));
        zone->AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        zone->AddComponent<Trelvik::Brakezone>().targetSpeed = 40.0f;
    });
    engine.Step();
    car->topSpeed = 180.0f;
    auto& volume = *zone->GetComponent<engine::BoxCollider>();
    driver->OnTriggerStay(volume);
    Run(0.1);
    EXPECT_FLOAT_EQ(driver->topSpeed, 40.0f);
    driver->OnTriggerExit(volume);
    Run(0.1);
    EXPECT_FALSE(driver->brakezone);
    EXPECT_FLOAT_EQ(driver->topSpeed, 180.0f);
    stats->knockedOut = true;
    Run(0.1);
    EXPECT_FLOAT_EQ(driver->topSpeed, 40.0f);
}

TEST_F(OpponentControlTest, ABrakeZoneInMilesPerHourHoldsAKilometreCarToTheSameRoadSpeed) {
    SceneObject* zone = nullptr;
    Build([&] {
        zone = &engine::CreateObject("Zone");
        zone->AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        zone->AddComponent<Trelvik::Brakezone>().targetSpeed = 40.0f;
    });
    engine.Step();
    car->_speedUnit = Car_Controller::SpeedUnit::KPH;
    car->topSpeed = 250.0f;
    driver->OnTriggerStay(*zone->GetComponent<engine::BoxCollider>());
    Run(0.1);
    // 40 mph is 64.4 km/h: the corner is taken as fast whatever the speedometer shows.
    EXPECT_NEAR(driver->topSpeed, 40.0f / Car_Controller::kMphFactor * Car_Controller::kKphFactor, 1e-3f);
}

TEST_F(OpponentControlTest, AKnockedOutDriverWithoutABrakeZoneSlowsToFifty) {
    Build();
    engine.Step();
    car->topSpeed = 180.0f;
    stats->knockedOut = true;
    Run(0.1);
    EXPECT_FLOAT_EQ(driver->topSpeed, 50.0f);
}

}  // namespace
}  // namespace aitest
