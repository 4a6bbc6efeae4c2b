// A computer driver stuck slower than 3: it backs up when something is in front, and is put back on the route
// at its last passed node once it has been stuck for respawnTime seconds.
#include "AiFixture.h"
#include "game/race/RaceManager.h"

namespace aitest {
namespace {

using Trelvik::RaceManager;

using StuckTest = AiFixture;

class StuckWithOrWithoutWallTest : public AiFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(StuckWithOrWithoutWallTest, BacksUpOnlyWithSomethingInFrontAndIsRespawnedAfterTenSeconds) {
    const bool wallAhead = GetParam();
    {
        RaceManager* race = nullptr;
        SceneObject* node = nullptr;
        SceneObject* wall = nullptr;
        Build([&] {
            race = &engine::CreateObject("RaceManager").AddComponent<RaceManager>();
            node = &engine::CreateObject("Node");
            node->transform().SetPosition(Vector3(40.0f, 0.0f, 60.0f));
            if (wallAhead) wall = &Wall(Vector3(0.0f, 0.0f, 6.0f));
        });
        engine.Step();
        race->raceStarted = true;
        stats->lastPassedNode = node->transform();

        // Held in place (speed 0): the back-up starts 3 s in, holds full brake for 3 s.
        Run(2.9);
        EXPECT_FALSE(driver->reverse);
        Run(0.2);
        EXPECT_EQ(driver->reverse, wallAhead);
        if (wallAhead) {
            driver->FeedInput(0.6f, 0.6f, 0.25f);
            EXPECT_FLOAT_EQ(car->brakeInput, 1.0f);
            EXPECT_FLOAT_EQ(car->motorInput, 0.0f);
            EXPECT_FLOAT_EQ(car->steerInput, -0.25f);
        }
        // The wall goes: once this back-up is over, nothing starts another.
        if (wall) engine::Destroy(*wall);
        Run(2.8);
        EXPECT_EQ(driver->reverse, wallAhead);
        Run(0.2);
        EXPECT_FALSE(driver->reverse);

        // Still stuck at 10 s in a row: back at the node.
        const Vector3 before = me->transform().position();
        Run(3.7);
        EXPECT_EQ(me->transform().position(), before);
        Run(0.3);
        const Vector3 after = me->transform().position();
        EXPECT_NEAR(after.x, 40.0f, 1e-3f);
        EXPECT_NEAR(after.z, 60.0f, 1e-3f);
        EXPECT_LT(driver->stuckTimer, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Stuck, StuckWithOrWithoutWallTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WallAhead" : "OpenRoad"; });

// Backing up lifts the speed above the stuck limit and so restarts the stuck clock; a car that backs off a wall
// and drives into it again must still be put back on the route: its third back-up without passing a node is a
// respawn.
TEST_F(StuckTest, ThirdBackUpAtTheSameNodeIsARespawn) {
    RaceManager* race = nullptr;
    SceneObject* node = nullptr;
    Build([&] {
        race = &engine::CreateObject("RaceManager").AddComponent<RaceManager>();
        node = &engine::CreateObject("Node");
        node->transform().SetPosition(Vector3(40.0f, 0.0f, 60.0f));
        Wall(Vector3(0.0f, 0.0f, 6.0f));
    });
    engine.Step();
    race->raceStarted = true;
    stats->lastPassedNode = node->transform();
    // Each back-up "frees" the car for a moment, as driving backwards would.
    int backUps = 0;
    bool wasReversing = false;
    for (int frame = 0; frame < 60 * 20 && me->transform().position().x < 1.0f; ++frame) {
        engine.Step();
        if (driver->reverse && !wasReversing) {
            ++backUps;
            driver->currentSpeed = 10.0f;
            driver->stuckTimer = 0.0f;
        }
        wasReversing = driver->reverse;
    }
    EXPECT_EQ(backUps, 2);
    EXPECT_NEAR(me->transform().position().x, 40.0f, 1e-3f);
}

TEST_F(StuckTest, NoStuckHandlingBeforeTheStartOrOnceTheRacerIsOut) {
    RaceManager* race = nullptr;
    Build([&] { race = &engine::CreateObject("RaceManager").AddComponent<RaceManager>(); });
    engine.Step();
    race->raceStarted = false;
    Run(1.0);
    EXPECT_FLOAT_EQ(driver->stuckTimer, 0.0f);
    race->raceStarted = true;
    stats->finishedRace = true;
    Run(1.0);
    EXPECT_FLOAT_EQ(driver->stuckTimer, 0.0f);
}

// In the collecting missions the goal comes from the mission: without one the driver gives no input and
// nothing fails; once the mission sets a target it drives for it.
class MissionDriverTest : public AiFixture, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(MissionDriverTest, WaitsForAGoalAndThenDrivesForIt) {
    {
        engine::KeyValueStore::SetString(GameData::gameType, GetParam());
        SceneObject* goal = nullptr;
        Build([&] {
            goal = &engine::CreateObject("Goal");
            goal->transform().SetPosition(Vector3(10.0f, 0.0f, 10.0f));
        });
        car->motorInput = 0.25f;
        Run(1.5);
        EXPECT_TRUE(driver->IsNavigateAIStart);
        EXPECT_FLOAT_EQ(car->motorInput, 0.25f);  // last inputs kept
        driver->target = goal->transform();
        car->topSpeed = 100.0f;
        Run(0.1);
        EXPECT_GT(car->motorInput, 0.0f);
        EXPECT_GT(car->steerInput, 0.0f);  // the goal is to the right
    }
}

INSTANTIATE_TEST_SUITE_P(GameTypes, MissionDriverTest,
                         ::testing::Values(GameData::checkPointType, GameData::flagType, std::string_view("unknown")),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace aitest
