// What the chase camera shows from behind each of the garage's vehicles, at 1280 × 720 on the first track's
// start straight: the road 40 m ahead of the car is in the picture and not hidden behind the car's roof. And what
// the grid camera shows before "GO!": the player's own car.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "HeadlessRace.h"
#include "content/RaceScene.h"
#include "content/TrackDesign.h"
#include "content/VehicleDesign.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/presentation/CameraManager.h"
#include "game/race/ProgressTracker.h"
#include "game/race/Statistics.h"
#include "game/race/WaypointCircuit.h"

namespace {

using engine::Vec;
using engine::Vector3;

constexpr float kRoadAhead = 40.0f;

int GarageSize() {
    std::string error;
    const auto table = content::VehicleTable::LoadFile(content::VehicleTable::DefaultPath(), error);
    return table ? static_cast<int>(table->players.size()) : 0;
}

class ChaseView : public ::testing::TestWithParam<int> {
protected:
    ChaseView() : race(0.02f), engine(race.engine) {}
    testsupport::HeadlessRace race;
    engine::Engine& engine;
};

TEST_P(ChaseView, ShowsTheRoadFortyMetresAheadOverTheCar) {
    ASSERT_EQ(engine::Screen::size(), glm::ivec2(1280, 720));
    content::RaceScene::Overrides overrides;
    overrides.seed = 12345;
    overrides.opponents = 0;
    overrides.vehicle = GetParam();
    content::RaceScene::RegisterShippedTracks(engine.scenes(), overrides);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("sunpeak_speedway"));
    engine.RunFrames(150);  // on the grid: the chase camera settles behind the car before "GO!"

    engine::SceneObject* player = engine::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const Trelvik::ProgressTracker* tracker = player->GetComponent<Trelvik::ProgressTracker>();
    ASSERT_TRUE(tracker && tracker->circuit && Trelvik::CameraManager::instance);
    const engine::Camera& camera = *Trelvik::CameraManager::instance->playerCamera;
    SCOPED_TRACE(player->name());

    // The road surface 40 m further along the route.
    Vector3 ahead = tracker->circuit->GetRoutePoint(tracker->progressDistance + kRoadAhead).position;
    engine::RaycastHit surface;
    ASSERT_TRUE(engine::Physics::Raycast(ahead + Vector3(0, 20, 0), Vec::Down(), surface, 40.0f,
                                         engine::LayerMask::GetMask({"Ground"})));
    ahead = surface.point;
    const Vector3 seen = camera.WorldToViewportPoint(ahead);
    EXPECT_GT(seen.z, 0.0f);
    EXPECT_GT(seen.x, 0.0f);
    EXPECT_LT(seen.x, 1.0f);
    EXPECT_GT(seen.y, 0.0f);
    EXPECT_LT(seen.y, 0.9f) << "the road ahead sits under the top of the picture";

    // Nothing, the car least of all, stands between the camera and that spot of road.
    const Vector3 from = camera.transform().position();
    const float reach = Vec::Distance(from, ahead);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from, ahead - from, hit, reach - 0.5f))
        ADD_FAILURE() << "the sight line meets " << hit.collider->gameObject().name() << " " << hit.distance
                      << " m out of " << reach << " m";
}

// Until "GO!" the grid camera films the player's own car: in the picture, below the countdown in the middle, and
// nearer the lens than any other car in the picture, wherever on the grid the player starts.
TEST(GridView, FramesThePlayersOwnCarWhereverItStartsOnTheGrid) {
    for (const auto& [opponents, seed] : {std::pair{9, 1}, std::pair{9, 5}, std::pair{5, 7}, std::pair{1, 2}}) {
        SCOPED_TRACE(std::to_string(opponents) + " opponents, seed " + std::to_string(seed));
        testsupport::HeadlessRace race(0.02f);
        content::RaceScene::Overrides overrides;
        overrides.seed = static_cast<uint32_t>(seed);
        overrides.opponents = opponents;
        content::RaceScene::RegisterShippedTracks(race.engine.scenes(), overrides);
        ASSERT_TRUE(race.engine.scenes().LoadSceneNow("sunpeak_speedway"));
        race.engine.RunFrames(5);

        ASSERT_TRUE(Trelvik::CameraManager::instance);
        const engine::Camera& camera = *Trelvik::CameraManager::instance->startingGridCamera;
        ASSERT_TRUE(camera.enabled());
        const engine::SceneObject* player = engine::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        const Vector3 car = player->transform().position();
        const Vector3 seen = camera.WorldToViewportPoint(car);
        EXPECT_GT(seen.z, 0.0f);
        EXPECT_GT(seen.x, 0.1f);
        EXPECT_LT(seen.x, 0.9f);
        EXPECT_GT(seen.y, 0.05f);
        EXPECT_LT(seen.y, 0.45f);
        const Vector3 lens = camera.transform().position();
        for (const Trelvik::Statistics* racer : engine::FindObjectsOfType<Trelvik::Statistics>()) {
            const Vector3 other = camera.WorldToViewportPoint(racer->transform().position());
            const bool inPicture = other.z > 0 && other.x > 0 && other.x < 1 && other.y > 0 && other.y < 1;
            if (&racer->gameObject() == player || !inPicture) continue;
            EXPECT_GT(Vec::Distance(racer->transform().position(), lens), Vec::Distance(car, lens))
                << racer->gameObject().name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GarageVehicles, ChaseView, ::testing::Range(0, GarageSize()));

}  // namespace
