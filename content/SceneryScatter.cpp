/*
 * Turns a track plan into a list of placed scenery items. One Scatterer does the work: it puts
 * down the grandstands first, then buildings, trees and rocks at random points, testing each
 * candidate against the road, the camera points and the items accepted so far. The growing list is
 * therefore both the result and the obstacle map, and what goes first gets the pick of the room.
 * All random draws come from one generator seeded by the design, so adding or reordering a draw
 * changes the scenery that follows it.
 */
#include "content/SceneryScatter.h"

#include <cmath>

#include "content/RoadProfile.h"
#include "content/SeededRandom.h"
#include "engine/core/Mathf.h"

namespace content {

using engine::Vector3;

namespace {

class Scatterer {
public:
    Scatterer(const TrackPlan& plan, const TrackSampleGrid& grid, const TrackGround& ground)
        : plan_(plan), grid_(grid), ground_(ground), rng_(plan.design.seed) {}

    std::vector<SceneryItem> Run() {
        PlaceGrandstands();
        const float density = plan_.design.sceneryDensity;
        const float length = plan_.centreLine.length();
        int buildings = density > 0 ? 2 + static_cast<int>(std::lround(density * 4)) : 0;
        Scatter(SceneryItem::Kind::Building, buildings, 7.0f, 28.0f, 150.0f);
        Scatter(SceneryItem::Kind::Tree, static_cast<int>(std::lround(density * length / 7.0f)), 1.8f, 3.0f, 110.0f);
        Scatter(SceneryItem::Kind::Rock, static_cast<int>(std::lround(density * length / 35.0f)), 1.4f, 2.0f, 90.0f);
        // Moving the list out leaves items_ spent, so one Scatterer serves one run.
        return std::move(items_);
    }

private:
    // Clear of every road (each stretch's own barrier included), the camera points and the items so far.
    bool Free(float x, float z, float radius) const {
        // The item's whole circle must lie over the ground, not just its middle.
        if (x - radius < ground_.minX() || x + radius > ground_.maxX() || z - radius < ground_.minZ() ||
            z + radius > ground_.maxZ())
            return false;
        // The search reaches as far as the widest allowed road could matter. Its margin of 2
        // exceeds the 1.5 demanded below, and a negative sample means no road was found within it.
        const float reach = RoadProfile::BarrierOffset(TrackDesign::kMaxWidth) + RoadProfile::kBarrierThickness + 2;
        auto hit = grid_.Nearest(x, z, reach + radius);
        if (hit.sample >= 0) {
            const TrackSample& s = plan_.centreLine.samples()[hit.sample];
            float clear = RoadProfile::BarrierOffset(s.width) + RoadProfile::kBarrierThickness + 1.5f + radius;
            if (hit.distance < clear) return false;
        }
        for (const auto& c : plan_.cameraPoints)
            if (std::hypot(c.position.x - x, c.position.z - z) < radius + 5.0f) return false;
        for (const auto& it : items_)
            if (std::hypot(it.position.x - x, it.position.z - z) < radius + it.radius + 0.8f) return false;
        return true;
    }

    void Add(SceneryItem::Kind kind, float x, float z, float yaw, float scale, float radius) {
        SceneryItem item;
        item.kind = kind;
        item.position = Vector3(x, ground_.HeightAt(x, z), z);
        item.yaw = yaw;
        item.scale = scale;
        item.radius = radius;
        // The upper bound is excluded, so variants run from 0 to 3.
        item.variant = rng_.Range(0, 4);
        items_.push_back(item);
    }

    // Stands face the road beside the start straight, on whichever sides have room.
    void PlaceGrandstands() {
        const TrackCentreLine& line = plan_.centreLine;
        // Half the footprint's diagonal: hypot(24, 10) is 26, so the radius is 13.
        const float radius = 0.5f * std::hypot(SceneryScatter::kStandLength, SceneryScatter::kStandDepth);
        for (float d : {30.0f, -35.0f}) {
            for (float side : {1.0f, -1.0f}) {
                const TrackSample s = line.At(d);
                // Distance from the centre line to the stand's middle, leaving 3 between the
                // barrier and the stand's front edge.
                float off = RoadProfile::BarrierOffset(s.width) + RoadProfile::kBarrierThickness + 3.0f +
                            SceneryScatter::kStandDepth * 0.5f;
                Vector3 at = s.position + s.right * (side * off);
                // The stand's corners must keep clear of the road too, not just its middle.
                bool clear = true;
                for (float a : {-0.5f, 0.5f})
                    for (float b : {-0.5f, 0.5f}) {
                        Vector3 corner = at + s.forward * (a * SceneryScatter::kStandLength) +
                                         s.right * (side * b * SceneryScatter::kStandDepth);
                        auto hit = grid_.Nearest(corner.x, corner.z, off);
                        float need = RoadProfile::BarrierOffset(s.width) + RoadProfile::kBarrierThickness + 1.0f;
                        if (hit.sample >= 0 && hit.distance < need) clear = false;
                    }
                // Free would not do here: it wants the full radius of 13 clear of the barrier,
                // while the stand's middle is only 8 beyond it. The corner test above replaces its
                // road check.
                if (!clear || !FreeOfItemsAndCameras(at.x, at.z, radius)) continue;
                // Yaw so that the stand's front (+z of the model) faces the road.
                Vector3 face = -s.right * side;
                // Yaw 0 looks along +z, hence x before z: a face of (1, 0, 0) gives 90 degrees.
                float yaw = std::atan2(face.x, face.z) * engine::Mathf::Rad2Deg;
                Add(SceneryItem::Kind::Grandstand, at.x, at.z, yaw, 1.0f, radius);
            }
        }
    }

    bool FreeOfItemsAndCameras(float x, float z, float radius) const {
        for (const auto& c : plan_.cameraPoints)
            if (std::hypot(c.position.x - x, c.position.z - z) < radius + 3.0f) return false;
        for (const auto& it : items_)
            if (std::hypot(it.position.x - x, it.position.z - z) < radius + it.radius + 1.0f) return false;
        return true;
    }

    // Items beside random points of the track, more of them near the barriers than far out.
    void Scatter(SceneryItem::Kind kind, int count, float radius, float nearest, float farthest) {
        const auto& samples = plan_.centreLine.samples();
        const int n = static_cast<int>(samples.size());
        int placed = 0;
        // The cap of 25 tries per item ends the loop on a crowded track, which then gets fewer
        // items than asked for.
        for (int attempt = 0; attempt < count * 25 && placed < count; ++attempt) {
            const TrackSample& s = samples[rng_.Range(0, n)];
            float side = rng_.Value() < 0.5f ? -1.0f : 1.0f;
            float u = rng_.Value();
            // Squaring u pulls items towards the road: for trees, u = 0.5 gives 3 + 0.25 * 107 =
            // 29.75 past the barrier offset, so half the tries fall in the nearest quarter of the
            // range.
            float out = RoadProfile::BarrierOffset(s.width) + nearest + u * u * (farthest - nearest);
            float along = rng_.Range(-12.0f, 12.0f);
            Vector3 at = s.position + s.right * (side * out) + s.forward * along;
            float scale = rng_.Range(0.75f, 1.35f);
            float r = radius * scale;
            // A rejected try has still used up its draws, so a changed clearance rule also shifts
            // later items.
            if (!Free(at.x, at.z, r)) continue;
            Add(kind, at.x, at.z, rng_.Range(0.0f, 360.0f), scale, r);
            ++placed;
        }
    }

    const TrackPlan& plan_;
    const TrackSampleGrid& grid_;
    const TrackGround& ground_;
    SeededRandom rng_;
    std::vector<SceneryItem> items_;
};

}  // namespace

std::vector<SceneryItem> SceneryScatter::Scatter(const TrackPlan& plan, const TrackSampleGrid& grid,
                                                 const TrackGround& ground) {
    return Scatterer(plan, grid, ground).Run();
}

}  // namespace content
