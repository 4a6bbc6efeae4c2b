// A computer driver that stays beyond the road's edge and the margin for offRoadTime seconds is put back on the
// route, as a stuck one is; inside that limit (a corner cut, a wide overtake on the shoulder) it is left alone,
// and without a road width or off the route's business (a mission) the rule is off.
#include <cmath>
#include <cstdio>

#include "AiFixture.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/WaypointCircuit.h"

namespace aitest {
namespace {

using Trelvik::RaceManager;

constexpr float kRadius = 100.0f;
constexpr int kNodes = 24;
constexpr float kRoadHalfWidth = 6.0f;
// Where the car stands: this far along the ring, between two nodes.
constexpr float kAlong = 30.0f;

Vector3 RingPoint(float along, float outside) {
    const float a = along / kRadius;
    return Vector3((kRadius + outside) * std::cos(a), 0.0f, (kRadius + outside) * std::sin(a));
}

struct OffRoadCase {
    const char* name;
    float outside;        // metres outside the route line, across it
    float roadHalfWidth;  // what the race manager knows of the road
    std::string_view gameType;
    bool respawned;
};

void PrintTo(const OffRoadCase& c, std::ostream* out) {
    *out << c.name;
}

// The driven racer with a progress tracker on a ring route, anticlockwise seen from above.
class OffRoadFixture : public AiFixture {
protected:
    // Inside Build: the race manager, the route and the tracker. Returns the first node.
    SceneObject& RaceOnARing(float roadHalfWidth) {
        race = &engine::CreateObject("RaceManager").AddComponent<RaceManager>();
        race->roadHalfWidth = roadHalfWidth;
        SceneObject& route = engine::CreateObject("Route");
        SceneObject* first = nullptr;
        for (int k = 0; k < kNodes; ++k) {
            char name[8];
            std::snprintf(name, sizeof name, "%03d", k + 1);
            SceneObject& node = engine::CreateObject(name, &route.transform());
            node.transform().SetPosition(RingPoint(2.0f * 3.14159265f * kRadius * k / kNodes, 0.0f));
            if (!first) first = &node;
        }
        route.AddComponent<Trelvik::WaypointCircuit>().AddWaypointsFromChildren();
        me->AddComponent<Trelvik::ProgressTracker>();
        return *first;
    }

    // After Build: the race is on, and the stuck rule (the car stands still) is out of the way.
    void StartRace(engine::Transform& lastPassedNode) {
        driver->respawnTime = 1000.0f;
        engine.Step();
        race->raceStarted = true;
        stats->lastPassedNode = lastPassedNode;
    }

    RaceManager* race = nullptr;
};

class OffRoadTest : public OffRoadFixture, public ::testing::WithParamInterface<OffRoadCase> {};

TEST_P(OffRoadTest, OnlyADriverWellBeyondTheRoadIsPutBackAfterTheTime) {
    const OffRoadCase& c = GetParam();
    engine::KeyValueStore::SetString(GameData::gameType, c.gameType);
    SceneObject* firstNode = nullptr;
    Build([&] {
        firstNode = &RaceOnARing(c.roadHalfWidth);
        // Facing along the ring, so only the distance across the route is off.
        const float a = kAlong / kRadius;
        me->transform().SetRotation(engine::Quat::LookRotation(Vector3(-std::sin(a), 0.0f, std::cos(a))));
        Place(*me, RingPoint(kAlong, c.outside) + Vector3(0.0f, 0.6f, 0.0f));
    });
    StartRace(firstNode->transform());
    const Vector3 start = me->transform().position();

    Run(driver->offRoadTime - 0.1);
    EXPECT_EQ(me->transform().position(), start) << "put back before the time was up";
    Run(0.2);
    if (c.respawned) {
        const Vector3 at = me->transform().position();
        EXPECT_NEAR(at.x, kRadius, 1e-3f);
        EXPECT_NEAR(at.z, 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(driver->offRoadTimer, 0.0f);
        EXPECT_LT(driver->stuckTimer, 0.2f);  // restarted by the respawn, counting again as the car stands
    } else {
        Run(5.0);
        EXPECT_EQ(me->transform().position(), start);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OffRoad, OffRoadTest,
    ::testing::Values(
        // Over the barrier: beyond the edge by more than the margin.
        OffRoadCase{"BeyondTheBarrier", kRoadHalfWidth + 5.5f, kRoadHalfWidth, GameData::raceType, true},
        OffRoadCase{"InsideTheRing", -(kRoadHalfWidth + 5.5f), kRoadHalfWidth, GameData::raceType, true},
        // On the kerb or the far edge of the shoulder: still on the track.
        OffRoadCase{"OnTheKerb", kRoadHalfWidth + 1.0f, kRoadHalfWidth, GameData::raceType, false},
        OffRoadCase{"WideOnTheShoulder", kRoadHalfWidth + 3.5f, kRoadHalfWidth, GameData::raceType, false},
        // No road width known, or a mission whose goals lie off the route.
        OffRoadCase{"NoRoadWidth", 30.0f, 0.0f, GameData::raceType, false},
        OffRoadCase{"Mission", 30.0f, kRoadHalfWidth, GameData::checkPointType, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Coming back onto the road restarts the clock: two spells beyond it, each shorter than the time, are no respawn.
TEST_F(OffRoadFixture, ClockRestartsBackOnTheRoad) {
    SceneObject* firstNode = nullptr;
    Build([&] {
        firstNode = &RaceOnARing(kRoadHalfWidth);
        Place(*me, RingPoint(0.0f, kRoadHalfWidth + 6.0f));
    });
    StartRace(firstNode->transform());

    Run(driver->offRoadTime - 0.5);
    EXPECT_GT(driver->offRoadTimer, 0.0f);
    Place(*me, RingPoint(0.0f, 2.0f));
    Run(0.1);
    EXPECT_FLOAT_EQ(driver->offRoadTimer, 0.0f);
    Place(*me, RingPoint(0.0f, kRoadHalfWidth + 6.0f));
    Run(driver->offRoadTime - 0.5);
    EXPECT_NEAR(me->transform().position().x, kRadius + kRoadHalfWidth + 6.0f, 1e-3f);
}

}  // namespace
}  // namespace aitest
