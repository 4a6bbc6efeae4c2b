// Every track design shipped in assets/tracks reads, plans and builds into a drivable layout: a closed road that
// never crosses itself, the grid on the road behind the finish line, and route nodes in driving order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "content/RoadProfile.h"
#include "content/SceneryScatter.h"
#include "content/TrackBuilder.h"
#include "content/TrackDesign.h"
#include "content/TrackGround.h"
#include "content/TrackPlanner.h"
#include "content/TrackSampleGrid.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "game/race/Checkpoint.h"
#include "game/race/TransformNameComparer.h"
#include "game/race/WaypointCircuit.h"
#include "game/vehicle/Brakezone.h"
#include "game/vehicle/Skidmark.h"
#include "game/vehicle/SurfaceManager.h"

using namespace content;
using engine::Vector3;

namespace {

// A straight piece in the ground plane, from a to b. Height is left out, so a road passing over
// itself on a bridge would count as crossing.
struct Seg {
    float ax, az, bx, bz;
};

// The sign tells on which side of direction a the vector b points, and 0 means that they are
// parallel. For a = (1, 0) and b = (0, 1) the result is 1, and swapping the two gives -1.
float Cross(float ax, float az, float bx, float bz) {
    return ax * bz - az * bx;
}

// Proper crossing of two segments in the ground plane (touching ends do not count).
bool Crosses(const Seg& p, const Seg& q) {
    // The first two values place the ends of q on either side of p, the last two the ends of p on
    // either side of q. The segments cross when both pairs differ in sign. For p from (0, 0) to
    // (2, 2) and q from (0, 2) to (2, 0) they are 4, -4, -4 and 4, a crossing.
    float d1 = Cross(p.bx - p.ax, p.bz - p.az, q.ax - p.ax, q.az - p.az);
    float d2 = Cross(p.bx - p.ax, p.bz - p.az, q.bx - p.ax, q.bz - p.az);
    float d3 = Cross(q.bx - q.ax, q.bz - q.az, p.ax - q.ax, p.az - q.az);
    float d4 = Cross(q.bx - q.ax, q.bz - q.az, p.bx - q.ax, p.bz - q.az);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// The outer edges of the road's footprint (shoulders included), both sides, as closed polylines.
std::vector<Seg> FootprintEdges(const TrackCentreLine& line) {
    // For n samples the result has 2n segments, first all those of the left side and then all
    // those of the right. The crossing test relies on this order to tell from an index which side
    // a segment is on.
    const auto& s = line.samples();
    const size_t n = s.size();
    std::vector<Seg> segs;
    for (float side : {-1.0f, 1.0f})
        for (size_t k = 0; k < n; ++k) {
            const auto& a = s[k];
            // The remainder joins the last sample to the first, which closes the line.
            const auto& b = s[(k + 1) % n];
            Vector3 pa = a.position + a.right * (side * RoadProfile::ShoulderOuter(a.width));
            Vector3 pb = b.position + b.right * (side * RoadProfile::ShoulderOuter(b.width));
            segs.push_back({pa.x, pa.z, pb.x, pb.z});
        }
    return segs;
}

class ShippedTrack : public ::testing::TestWithParam<std::string> {
protected:
    // Each track is loaded and planned once per process and shared by the tests that ask for it.
    // The reference points into a vector that may move its entries when another track is added, so
    // use it for one track at a time and do not keep it past the test.
    static const TrackPlan& Plan(const std::string& name) {
        static std::vector<std::pair<std::string, TrackPlan>> cache;
        for (const auto& [n, p] : cache)
            if (n == name) return p;
        cache.emplace_back(name, TrackPlanner::Plan(TrackDesign::Load(name)));
        return cache.back().second;
    }
};

TEST(ShippedTracks, AtLeastThreeOfDifferentCharacter) {
    auto names = TrackDesign::ShippedTracks();
    ASSERT_GE(names.size(), 3u);
    // A fast track, a technical one and a long one: lengths and tightest corners differ clearly.
    float shortest = 1e9f, longest = 0, tightest = 1e9f, widestTightest = 0;
    for (const auto& name : names) {
        TrackCentreLine line = TrackCentreLine::FromDesign(TrackDesign::Load(name));
        // The largest curvature on the lap gives the tightest corner, as radius is 1 / curvature:
        // a peak of 0.04 means 25 m. The sign only tells left from right, hence the absolute
        // value. Over all tracks, the smallest and the largest of these radii are kept.
        float peak = 0;
        for (const auto& s : line.samples()) peak = std::max(peak, std::fabs(s.curvature));
        shortest = std::min(shortest, line.length());
        longest = std::max(longest, line.length());
        tightest = std::min(tightest, 1 / peak);
        widestTightest = std::max(widestTightest, 1 / peak);
    }
    // The longest track has to be more than 1.8 times the shortest, so 2000 m beside 3700 m passes
    // and 2000 m beside 3500 m does not.
    EXPECT_GT(longest, 1.8f * shortest);
    EXPECT_LT(tightest, 30.0f);        // hairpins somewhere
    EXPECT_GT(widestTightest, 80.0f);  // and a track with no slow corner at all
}

// Every sky the race scene has is some track's: noon, dusk and overcast.
TEST(ShippedTracks, EverySkyIsUsed) {
    // One flag for each sky, indexed by the enum's number. A new sky in the enum needs a longer
    // vector here, both for the flags and for the expected value.
    std::vector<bool> used(3, false);
    for (const auto& name : TrackDesign::ShippedTracks()) used[static_cast<size_t>(TrackDesign::Load(name).sky)] = true;
    EXPECT_EQ(used, std::vector<bool>(3, true));
}

TEST(ShippedTracks, SameDesignGivesTheSamePlan) {
    // Positions are compared exactly, not within a tolerance, so planning may depend on nothing
    // but the design. The sizes are asserted first because the loops index both plans with one
    // counter.
    const TrackDesign design = TrackDesign::Load("kestrel_pass");
    TrackPlan a = TrackPlanner::Plan(design), b = TrackPlanner::Plan(design);
    ASSERT_EQ(a.scenery.size(), b.scenery.size());
    for (size_t k = 0; k < a.scenery.size(); ++k) EXPECT_EQ(a.scenery[k].position, b.scenery[k].position);
    ASSERT_EQ(a.routeNodes.size(), b.routeNodes.size());
    for (size_t k = 0; k < a.routeNodes.size(); ++k) EXPECT_EQ(a.routeNodes[k].position, b.routeNodes[k].position);
    // Another seed moves the trees, nothing else.
    TrackDesign reseeded = design;
    // Only the seed differs from the first design, so any difference between the plans comes from
    // it.
    reseeded.seed += 1;
    TrackPlan c = TrackPlanner::Plan(reseeded);
    // The zero vector stands for a plan without trees. If neither plan had one, both calls would
    // return it and the check that they differ would fail.
    auto firstTree = [](const TrackPlan& p) {
        for (const auto& item : p.scenery)
            if (item.kind == SceneryItem::Kind::Tree) return item.position;
        return Vector3(0.0f);
    };
    EXPECT_NE(firstTree(c), firstTree(a));
    EXPECT_EQ(c.gridSlots.front().position, a.gridSlots.front().position);
}

TEST_P(ShippedTrack, CentreLineIsClosedAndRoadNeverCrossesItself) {
    const TrackPlan& plan = Plan(GetParam());
    const TrackCentreLine& line = plan.centreLine;
    const auto& s = line.samples();
    ASSERT_GT(s.size(), 100u);
    // Closed: the last sample is one spacing short of the first, and the loop length adds up.
    float closing = engine::Vec::Distance(s.back().position, s.front().position);
    // The samples do not repeat the first point at the end, so the gap from last to first should
    // be one ordinary spacing, give or take 10 %.
    EXPECT_NEAR(closing, line.spacing(), 0.1f * line.spacing());
    // The sum starts with the closing gap because the loop adds only the gaps between successive
    // samples. Straight chords cut the curve slightly short, which the 1 % leaves room for.
    float sum = closing;
    for (size_t k = 0; k + 1 < s.size(); ++k) sum += engine::Vec::Distance(s[k].position, s[k + 1].position);
    EXPECT_NEAR(sum, line.length(), 0.01f * line.length());

    auto segs = FootprintEdges(line);
    const size_t half = s.size();
    int crossings = 0;
    // Each pair is looked at once, over both sides together, so the left edge is also tested
    // against the right.
    for (size_t a = 0; a < segs.size(); ++a)
        for (size_t b = a + 1; b < segs.size(); ++b) {
            // Neighbouring pieces share an end point and are skipped. They are on the same side
            // and either next to each other or the first and last of the loop. With 100 samples, 0
            // and 99 are neighbours, but 99 and 100 are on different sides and are tested.
            bool neighbours = (a / half == b / half) && (b - a == 1 || b - a == half - 1);
            if (!neighbours && Crosses(segs[a], segs[b])) ++crossings;
        }
    EXPECT_EQ(crossings, 0);
}

// The checkpoint clock is timed on the track's own pace (tools/checkpoint-clock), and the plan's gates carry it.
TEST_P(ShippedTrack, CheckpointClockIsTimedAndReachesTheGates) {
    const TrackPlan& plan = Plan(GetParam());
    // The clock must have one time for every checkpoint. This stops the test before the loop
    // below, which indexes the gates and the times together.
    ASSERT_EQ(plan.design.clockCheckpoints.size(), static_cast<size_t>(plan.design.checkpoints))
        << "time it with tools/checkpoint-clock " << GetParam() << " --write";
    EXPECT_EQ(plan.initialCheckpointTime, plan.design.clockStart);
    ASSERT_EQ(plan.lapCheckpoints.size(), plan.design.clockCheckpoints.size());
    for (size_t k = 0; k < plan.lapCheckpoints.size(); ++k)
        EXPECT_EQ(plan.lapCheckpoints[k].timeToAdd, plan.design.clockCheckpoints[k]) << "checkpoint " << k + 1;
}

TEST_P(ShippedTrack, GridSlotsAreOnTheRoadBehindTheFinishLine) {
    const TrackPlan& plan = Plan(GetParam());
    const TrackCentreLine& line = plan.centreLine;
    TrackSampleGrid grid(line);
    ASSERT_EQ(plan.gridSlots.size(), 10u);
    // Starting from the lap's length, each slot must have a smaller distance than the one before.
    // That puts pole before the end of the lap and every later slot further back.
    float previous = line.length();
    for (size_t k = 0; k < plan.gridSlots.size(); ++k) {
        const TrackPlacement& slot = plan.gridSlots[k];
        // The search reaches 50 m and gives a negative sample when no road is that near, so the
        // index is checked before use.
        auto hit = grid.Nearest(slot.position.x, slot.position.z, 50);
        ASSERT_GE(hit.sample, 0);
        const TrackSample& s = line.samples()[hit.sample];
        // A car (2.2 m wide) fits inside the edge lines.
        EXPECT_LE(std::fabs(hit.lateral) + 1.1f, s.width * 0.5f - RoadProfile::kEdgeLineWidth) << "slot " << k;
        // Slots sit about 0.5 m above the road. The tolerance accepts 0.2 m to 0.8 m, since the
        // nearest sample is not exactly beside the slot and the road may slope.
        EXPECT_NEAR(slot.position.y, s.position.y + 0.5f, 0.3f);
        // Behind the line (the end of the lap), pole position closest to it.
        EXPECT_GT(slot.distance, line.length() - 80) << "slot " << k;
        EXPECT_LT(slot.distance, previous);
        previous = slot.distance;
        // Facing down the road.
        EXPECT_GT(engine::Vec::Dot(engine::Quat::Forward(slot.rotation), s.forward), 0.97f);
    }
    // The time trial starts further back along the lap than the last grid slot.
    EXPECT_LT(plan.timeTrialStart.distance, plan.gridSlots.back().distance);
}

TEST_P(ShippedTrack, RouteNodesRunInDrivingOrderAndSortByName) {
    const TrackPlan& plan = Plan(GetParam());
    const auto& nodes = plan.routeNodes;
    ASSERT_GE(nodes.size(), 8u);
    // Both ends are strict, so no node sits on the finish line itself, where the start and the end
    // of the lap would give the same place twice.
    EXPECT_GT(nodes.front().distance, 0.0f);
    EXPECT_LT(nodes.back().distance, plan.centreLine.length());
    for (size_t k = 1; k < nodes.size(); ++k) {
        EXPECT_GT(nodes[k].distance, nodes[k - 1].distance);
        EXPECT_LT(engine::Vec::Distance(nodes[k].position, nodes[k - 1].position), 20.0f);
    }

    engine::Engine engine;
    TrackLayout layout = TrackBuilder::Build(plan, engine.scene());
    ASSERT_TRUE(layout.mPathContainer);
    auto* circuit = layout.mPathContainer->GetComponent<Trelvik::WaypointCircuit>();
    ASSERT_NE(circuit, nullptr);
    layout.root->SetActive(true);  // the level switches its layout on; the route wakes then

    // Read only after the layout has been switched on, because the circuit fills in its points
    // when it wakes.
    ASSERT_EQ(circuit->numPoints, static_cast<int>(nodes.size()));
    const auto& children = layout.mPathContainer->transform().children();
    ASSERT_EQ(circuit->Waypoints().size(), children.size());
    // A copy is sorted by name and compared with the children in their built order. The two agree
    // only if the names given to the nodes sort in driving order, for instance when numbers in
    // them compare properly.
    std::vector<engine::Transform*> sorted(children.begin(), children.end());
    std::sort(sorted.begin(), sorted.end(), Trelvik::TransformNameComparer());
    for (size_t k = 0; k < nodes.size(); ++k) {
        EXPECT_EQ(sorted[k], children[k]);
        EXPECT_EQ(circuit->points[k], nodes[k].position);
    }
    // The route through the nodes is as long as the centre line, give or take the corners it cuts.
    EXPECT_NEAR(circuit->distances.back(), plan.centreLine.length(), 0.01f * plan.centreLine.length());
    // Asking for a node's distance lands on the node.
    EXPECT_EQ(circuit->GetRoutePosition(circuit->distances[3]), nodes[3].position);
}

TEST_P(ShippedTrack, BuiltLayoutCarriesWhatTheRaceLooksFor) {
    const TrackPlan& plan = Plan(GetParam());
    engine::Engine engine;
    TrackLayout layout = TrackBuilder::Build(plan, engine.scene(), nullptr, true);

    ASSERT_TRUE(layout.finishLine);
    EXPECT_EQ(layout.finishLine->tag(), "FinishLine");
    EXPECT_EQ(layout.finishLine->name(), "FinishLine");
    auto* finishBox = layout.finishLine->GetComponent<engine::BoxCollider>();
    ASSERT_NE(finishBox, nullptr);
    EXPECT_TRUE(finishBox->isTrigger());

    EXPECT_EQ(layout.SpawnPointObj->transform().childCount(), 10);
    // Gates of both kinds are gathered from their common parent and told apart by type. Each must
    // also hang under the parent for its kind, and the counts must match the design.
    int timed = 0, traps = 0;
    for (auto* cp : layout.MainChecpointkParent->GetComponentsInChildren<Trelvik::Checkpoint>()) {
        if (cp->checkpointType == Trelvik::Checkpoint::CheckpointType::TimeCheckpoint) {
            ++timed;
            EXPECT_TRUE(cp->transform().IsChildOf(layout.CheckPointObj->transform()));
            EXPECT_GE(cp->timeToAdd, 5.0f);
        } else {
            // Any type other than a time checkpoint lands here, so a gate of a third kind would
            // fail the check of its parent.
            ++traps;
            EXPECT_TRUE(cp->transform().IsChildOf(layout.SpeedTrapObj->transform()));
        }
        EXPECT_TRUE(cp->GetComponent<engine::BoxCollider>()->isTrigger());
    }
    EXPECT_EQ(timed, plan.design.checkpoints);
    EXPECT_EQ(traps, plan.design.speedTraps);
    // Every shipped track has something of each for its race types and its computer drivers.
    EXPECT_GE(traps, 1);
    EXPECT_GE(layout.brakeZones->transform().childCount(), 1);
    EXPECT_GE(plan.design.nitroPickups, 1);

    auto nitro = engine.scene().FindObjectsWithTag("NitroTrigger");
    // The search by tag covers the whole scene, which is new in this test and holds only this
    // layout, so the count can be exact.
    EXPECT_EQ(static_cast<int>(nitro.size()), plan.design.nitroPickups);
    for (auto* zone : layout.brakeZones->GetComponentsInChildren<Trelvik::Brakezone>()) {
        EXPECT_GE(zone->targetSpeed, 20.0f);
        EXPECT_LE(zone->targetSpeed, 140.0f);
    }
    EXPECT_GE(layout.CinematicCamParent->transform().childCount(), 6);

    // Road, ground and barriers must share this layer and each have a mesh collider with triangles
    // in it.
    const int ground = engine::LayerMask::NameToLayer("Ground");
    for (const auto& part : {layout.road, layout.ground, layout.barriers}) {
        EXPECT_EQ(part->layer(), ground) << part->name();
        auto* collider = part->GetComponent<engine::MeshCollider>();
        ASSERT_NE(collider, nullptr) << part->name();
        EXPECT_FALSE(collider->indices().empty());
    }

    // Slipping tyres leave marks on the road and the grass; only the grass is a penalty surface.
    ASSERT_TRUE(layout.skidmarks && layout.skidmarks->GetComponent<Trelvik::Skidmark>());
    auto* surfaces = layout.surfaceManager ? layout.surfaceManager->GetComponent<Trelvik::SurfaceManager>() : nullptr;
    ASSERT_NE(surfaces, nullptr);
    ASSERT_FALSE(surfaces->terrainSurfaceTypes.empty());
    EXPECT_TRUE(surfaces->terrainSurfaceTypes.front().skidParticle);
    // Materials are matched by identity, so the surface table has to refer to the very objects
    // that the colliders carry. An equal copy would not be found.
    const auto& roadMaterial = layout.road->GetComponent<engine::MeshCollider>()->material();
    const auto& grassMaterial = layout.ground->GetComponent<engine::MeshCollider>()->material();
    ASSERT_TRUE(roadMaterial && grassMaterial);
    for (const auto& s : surfaces->physicMaterialSurface) {
        if (s.physicMaterial == roadMaterial) {
            EXPECT_EQ(s.surfaceType, Trelvik::SurfaceType::OnRoad);
        }
        if (s.physicMaterial == grassMaterial) {
            EXPECT_EQ(s.surfaceType, Trelvik::SurfaceType::OffRoad);
        }
    }
    // The loop above says nothing when the grass is missing from the table. Exactly one entry
    // makes sure that its check ran and that no second entry contradicts it.
    EXPECT_EQ(std::count_if(surfaces->physicMaterialSurface.begin(), surfaces->physicMaterialSurface.end(),
                            [&](const auto& s) { return s.physicMaterial == grassMaterial; }),
              1);
}

TEST_P(ShippedTrack, NearestSampleIsTheOneLookingAtEverySampleFinds) {
    const TrackCentreLine& line = Plan(GetParam()).centreLine;
    const std::vector<TrackSample>& samples = line.samples();
    // The grid is compared with a plain search through every sample, which defines the right
    // answer.
    TrackSampleGrid grid(line);
    float minX = samples[0].position.x, maxX = minX, minZ = samples[0].position.z, maxZ = minZ;
    for (const TrackSample& s : samples) {
        minX = std::min(minX, s.position.x), maxX = std::max(maxX, s.position.x);
        minZ = std::min(minZ, s.position.z), maxZ = std::max(maxZ, s.position.z);
    }
    // Points over the whole track and well beyond its edges, where the ground and the scenery ask too.
    std::mt19937 random(11);
    // The range runs 200 m past the track on each side, and the fixed seed gives the same points
    // on every run with the same library.
    std::uniform_real_distribution<float> x(minX - 200, maxX + 200), z(minZ - 200, maxZ + 200);
    for (int i = 0; i < 3000; ++i) {
        const float px = x(random), pz = z(random);
        // Each point is tried with a short, two middling and a long reach, so both "nothing near"
        // and searches over much of the track come up.
        for (const float reach : {6.0f, 40.0f, 90.0f, 500.0f}) {
            int want = -1;
            float wantSq = reach * reach;
            for (size_t k = 0; k < samples.size(); ++k) {
                const Vector3& p = samples[k].position;
                const float sq = (p.x - px) * (p.x - px) + (p.z - pz) * (p.z - pz);
                // A strictly nearer sample wins, and among equals the lowest index stays. A sample
                // exactly at the reach still counts if nothing was found before: with a reach of 6
                // the limit is 36, and the first sample at 36 is taken while a later one at 36 is
                // not. The grid must settle ties the same way.
                if (sq < wantSq || (sq == wantSq && want < 0)) want = static_cast<int>(k), wantSq = sq;
            }
            ASSERT_EQ(grid.Nearest(px, pz, reach).sample, want) << "at " << px << ", " << pz << " within " << reach;
        }
    }
}

TEST_P(ShippedTrack, GroundStaysUnderTheRoadAndSceneryOffIt) {
    const TrackPlan& plan = Plan(GetParam());
    const TrackCentreLine& line = plan.centreLine;
    TrackSampleGrid grid(line);
    TrackGround ground(line, grid);
    // Every third sample is checked at five places across the road, from the outer kerb on one
    // side to that on the other. The ground must lie more than 0.1 m below the road's height
    // there, or grass would show through.
    for (size_t k = 0; k < line.samples().size(); k += 3) {
        const TrackSample& s = line.samples()[k];
        for (float u : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            Vector3 p = s.position + s.right * (u * RoadProfile::KerbOuter(s.width));
            EXPECT_LT(ground.HeightAt(p.x, p.z), p.y - 0.1f) << "sample " << k;
        }
    }
    ASSERT_FALSE(plan.scenery.empty());
    for (const SceneryItem& item : plan.scenery) {
        auto hit = grid.Nearest(item.position.x, item.position.z, 60);
        // No road lies within 60 m, so there is nothing to keep clear of.
        if (hit.sample < 0) continue;
        // The distance from the centre line to the far face of the barrier, using the width of the
        // road at the nearest sample. The item's own reach is added to it below.
        float clear = RoadProfile::BarrierOffset(line.samples()[hit.sample].width) + RoadProfile::kBarrierThickness;
        // A stand is long along the road and shallow across it.
        float reach = item.kind == SceneryItem::Kind::Grandstand ? SceneryScatter::kStandDepth * 0.5f : item.radius;
        EXPECT_GT(hit.distance, clear + reach) << "item at " << item.position.x << ", " << item.position.z;
    }
}

TEST_P(ShippedTrack, CarsMeetTheRoadTopAndTheBarriersAtTheirPlaces) {
    const TrackPlan& plan = Plan(GetParam());
    engine::Engine engine;
    engine::PhysicsSubsystem::Install(engine);
    TrackLayout layout = TrackBuilder::Build(plan, engine.scene(), nullptr, true);
    // The rays are cast only after physics has been installed, the layout built and one step run,
    // in that order.
    engine.Step();

    const auto& samples = plan.centreLine.samples();
    int straights = 0;
    for (size_t k = 0; k < samples.size(); k += 17) {
        const TrackSample& s = samples[k];
        for (float u : {-0.45f, 0.0f, 0.45f}) {
            // The ray starts 5 m above the road and may go 20 m down. Offsets of 0.45 of the width
            // stay inside the road's edges at 0.5, and the first thing hit must be the road, not
            // the ground beneath it.
            Vector3 above = s.position + s.right * (u * s.width) + Vector3(0, 5, 0);
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::Raycast(above, Vector3(0, -1, 0), hit, 20)) << "sample " << k;
            EXPECT_EQ(hit.gameObject.get(), layout.road.get()) << "sample " << k;
            EXPECT_NEAR(hit.point.y, s.position.y, 0.05f) << "sample " << k;
            // A normal with y above 0.95 leans less than about 18 degrees. A road climbing at 15 %
            // gives about 0.99, so slopes pass and a stray upright face does not.
            EXPECT_GT(hit.normal.y, 0.95f);
        }
        // On straights a ray across the road at bonnet height meets the barrier where it stands.
        if (std::fabs(s.curvature) > 1.0f / 800) continue;
        // Counted so that the check after the loop can show that the barrier rays were cast at
        // least once. On a track where every sample was skipped they would otherwise pass unseen.
        ++straights;
        for (float side : {-1.0f, 1.0f}) {
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::Raycast(s.position + Vector3(0, 0.4f, 0), s.right * side, hit, 40));
            EXPECT_EQ(hit.gameObject.get(), layout.barriers.get()) << "sample " << k;
            // The distance is measured from the centre line, where the ray starts, to the face of
            // the barrier that looks onto the road.
            EXPECT_NEAR(hit.distance, RoadProfile::BarrierOffset(s.width), 0.15f) << "sample " << k;
        }
    }
    EXPECT_GT(straights, 0);
}

// The list of tracks is read when the tests are registered, so a new design gets all of these
// tests without a change here. The track's name becomes part of the test's name, and GoogleTest
// accepts only letters, digits and underscores there, with no duplicates.
INSTANTIATE_TEST_SUITE_P(Assets, ShippedTrack, ::testing::ValuesIn(TrackDesign::ShippedTracks()),
                         [](const auto& info) { return info.param; });

}  // namespace
