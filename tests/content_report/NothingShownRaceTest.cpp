// A headless race run leaves undone what only the player would see (the chase camera, the wheel meshes, the map's
// road). None of it may steer the race: the same seeded race, shown and not shown, puts every car in the same place
// with the same speed, lap and rank, bit for bit.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessRace.h"
#include "content/RaceScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/control/Autopilot.h"
#include "game/race/DriftPointController.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace {

using RaceType = Trelvik::RaceManager::RaceType;

struct CarState {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{};
    engine::Vector3 velocity{0.0f};
    int lap = 0;
    int rank = 0;
    int node = 0;
    bool finished = false;
    float driftPoints = 0.0f;

    bool operator==(const CarState&) const = default;
};

// Every car after this many seconds of racing.
std::vector<CarState> RaceFor(RaceType type, double seconds, bool showsNothing) {
    testsupport::HeadlessRace race{0.02f, showsNothing};
    engine::Engine& engine = race.engine;
    content::RaceScene::Overrides overrides;
    overrides.raceType = type;
    overrides.laps = 3;
    overrides.opponents = 7;
    overrides.seed = 7;
    if (!testsupport::LoadShippedRace(engine, "sunpeak_speedway", overrides)) return {};
    Trelvik::Autopilot().TakeWheel();
    if (!engine.RunUntil([] { return Trelvik::RaceManager::instance && Trelvik::RaceManager::instance->raceStarted; },
                         1000))
        return {};
    engine.RunGameSeconds(seconds);
    std::vector<CarState> cars;
    for (const Trelvik::Statistics* racer : engine::FindObjectsOfType<Trelvik::Statistics>()) {
        CarState car;
        car.position = racer->transform().position();
        car.rotation = racer->transform().rotation();
        if (const engine::RigidBody* body = racer->GetComponent<engine::RigidBody>()) car.velocity = body->velocity();
        car.lap = racer->lap;
        car.rank = racer->rank;
        car.node = racer->currentNodeNumber;
        car.finished = racer->finishedRace;
        if (const auto* drift = racer->GetComponent<Trelvik::DriftPointController>())
            car.driftPoints = drift->totalDriftPoints + drift->currentDriftPoints;
        cars.push_back(car);
    }
    return cars;
}

class NothingShown : public ::testing::TestWithParam<RaceType> {};

TEST_P(NothingShown, TheRaceRunsTheSameAsWhenItIsShown) {
    const std::vector<CarState> shown = RaceFor(GetParam(), 45.0, false);
    const std::vector<CarState> unseen = RaceFor(GetParam(), 45.0, true);
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.size(), unseen.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(unseen[i].position, shown[i].position);
        EXPECT_EQ(unseen[i].rotation, shown[i].rotation);
        EXPECT_EQ(unseen[i].velocity, shown[i].velocity);
        EXPECT_TRUE(unseen[i] == shown[i]);
    }
}

// A circuit (contacts, standings, wrong-way and respawn rules) and a drift (scores from the wheels' slip).
INSTANTIATE_TEST_SUITE_P(Races, NothingShown, ::testing::Values(RaceType::Circuit, RaceType::Drift));

}  // namespace
