/*
 * Lays out a track by measuring everything as a distance along a closed centre line and turning
 * that distance into a pose and box size. TrackPlanner::Plan builds and validates the centre line,
 * then runs the Place functions one after another, each reading the line and appending to the same
 * TrackPlan. Order matters where a step reads earlier results: speed traps keep clear of the lap
 * checkpoints, and scenery is scattered last with the filled plan in hand. Corners and straights
 * both come from FindRuns, which groups neighbouring samples by curvature. Most candidate spots
 * are tried in order of preference and dropped when too near the start or one another, so a list
 * can end up shorter than the design asks.
 */
#include "content/TrackPlanner.h"

#include <algorithm>
#include <cmath>

#include "content/RoadProfile.h"
#include "content/SceneryScatter.h"
#include "content/TrackGround.h"
#include "content/TrackSampleGrid.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec.h"

namespace content {

using engine::Quat;
using engine::Quaternion;
using engine::Vec;
using engine::Vector3;

namespace {

constexpr float kMpsToMph = 2.237f;
// Sideways grip the computer drivers can count on in a corner, m/s².
constexpr float kCornerGrip = 9.0f;
// No gates or pickups this close before or after the finish line: the grid stands there.
constexpr float kStartClearBefore = 80.0f;
constexpr float kStartClearAfter = 25.0f;

// A stretch of samples [first, first + count) round the loop.
struct Run {
    // A run may cross the finish line, so first + count can exceed the number of samples;
    // distances worked out from it have to be wrapped.
    int first = 0;
    int count = 0;
    float peak = 0;  // largest |curvature| inside
};

// Maximal runs of samples for which inside(k) holds, found round the closed loop.
template <class Pred>
std::vector<Run> FindRuns(const TrackCentreLine& line, Pred inside) {
    const auto& s = line.samples();
    const int n = static_cast<int>(s.size());
    // The walk needs a sample outside any run to start from; beginning at sample 0 could cut a run
    // that crosses the finish line in two.
    int start = -1;
    for (int k = 0; k < n; ++k)
        if (!inside(k)) {
            start = k;
            break;
        }
    std::vector<Run> runs;
    if (start < 0) {  // the whole loop
        Run r{0, n, 0};
        for (int k = 0; k < n; ++k) r.peak = std::max(r.peak, std::fabs(s[k].curvature));
        runs.push_back(r);
        return runs;
    }
    Run cur;
    bool open = false;
    // Goes once round from the sample after start and ends on start itself, which lies outside and
    // so closes the last run. With 10 samples, start 3 and samples 8, 9, 0 and 1 inside, this
    // gives one run with first 8 and count 4.
    for (int o = 1; o <= n; ++o) {
        int k = (start + o) % n;
        if (inside(k)) {
            if (!open) cur = Run{k, 0, 0}, open = true;
            ++cur.count;
            cur.peak = std::max(cur.peak, std::fabs(s[k].curvature));
        } else if (open) {
            runs.push_back(cur);
            open = false;
        }
    }
    if (open) runs.push_back(cur);
    return runs;
}

// The clear stretch spans the finish line, so it shows up at both ends of the wrapped range: on a
// 1000 m lap, distances below 25 and above 920 are refused.
bool NearStart(const TrackCentreLine& line, float distance) {
    float d = line.Wrap(distance);
    return d < kStartClearAfter || d > line.length() - kStartClearBefore;
}

// The road's direction of travel at a distance, climbing included.
Vector3 Heading(const TrackCentreLine& line, float distance) {
    // Takes the slope from two points 2 m apart, since a sample's forward is horizontal. If the
    // difference normalises to zero, that forward is used instead.
    Vector3 ahead = line.At(distance + 1.0f).position - line.At(distance - 1.0f).position;
    Vector3 f = Vec::Normalized(ahead);
    return f == Vector3(0.0f) ? line.At(distance).forward : f;
}

// A box across the whole drivable width, standing on the road.
TrackPlacement Gate(const TrackCentreLine& line, float distance, float depth) {
    TrackSample s = line.At(distance);
    TrackPlacement p;
    p.distance = s.distance;
    p.size = Vector3(2 * RoadProfile::BarrierOffset(s.width), 6.0f, depth);
    // The box is 6 m high with its centre 2.5 m up, so it reaches from 0.5 m below the road
    // surface to 5.5 m above it.
    p.position = s.position + Vector3(0, 2.5f, 0);
    p.rotation = Quat::LookRotation(s.forward);
    return p;
}

// A small volume on the road surface.
TrackPlacement Pad(const TrackCentreLine& line, float distance, float lateral, const Vector3& size) {
    TrackSample s = line.At(distance);
    TrackPlacement p;
    p.distance = s.distance;
    p.size = size;
    p.position = s.position + s.right * lateral + Vector3(0, size.y * 0.5f, 0);
    p.rotation = Quat::LookRotation(s.forward);
    return p;
}

// Rounds the number of nodes and then stretches the step to fit the lap exactly, so the gap across
// the finish line equals the others. A 1000 m lap gets 67 nodes about 14.9 m apart, the first
// about 7.5 m after the line.
void PlaceRouteNodes(TrackPlan& plan) {
    const TrackCentreLine& line = plan.centreLine;
    const int count = std::max(8, static_cast<int>(std::lround(line.length() / TrackPlanner::kNodeSpacing)));
    const float step = line.length() / count;
    for (int k = 0; k < count; ++k) {
        TrackPlacement p;
        p.distance = (k + 0.5f) * step;
        p.position = line.At(p.distance).position;
        plan.routeNodes.push_back(p);
    }
    // A second pass, because each node faces the next one and the last faces the first, so all
    // positions must exist beforehand.
    for (int k = 0; k < count; ++k) {
        Vector3 next = plan.routeNodes[(k + 1) % count].position;
        plan.routeNodes[k].rotation = Quat::LookRotation(next - plan.routeNodes[k].position);
    }
}

// Slots run back from 8 m behind the line for pole to 53 m for slot 9, alternating left and right
// of the centre. They use Heading rather than the sample's forward so that they tilt with the
// slope.
void PlaceGrid(TrackPlan& plan) {
    const TrackCentreLine& line = plan.centreLine;
    for (int slot = 0; slot < TrackPlanner::kGridSlots; ++slot) {
        float d = TrackPlanner::GridSlotDistance(slot);
        TrackSample s = line.At(d);
        TrackPlacement p;
        p.distance = s.distance;
        p.position = s.position + s.right * TrackPlanner::GridSlotLateral(slot, s.width) + Vector3(0, 0.5f, 0);
        p.rotation = Quat::LookRotation(Heading(line, d));
        p.size = Vector3(2.2f, 1.5f, 4.8f);
        plan.gridSlots.push_back(p);
    }
    // The last slot is at -53, so this is -78: still inside the 80 m before the line that
    // NearStart keeps free of speed traps and nitro.
    float d = TrackPlanner::GridSlotDistance(TrackPlanner::kGridSlots - 1) - 25.0f;
    plan.timeTrialStart.distance = line.Wrap(d);
    plan.timeTrialStart.position = line.At(d).position + Vector3(0, 0.5f, 0);
    plan.timeTrialStart.rotation = Quat::LookRotation(Heading(line, d));
}

void MarkKerbs(TrackPlan& plan) {
    const auto& s = plan.centreLine.samples();
    const int n = static_cast<int>(s.size());
    const float threshold = 1.0f / RoadProfile::kKerbCornerRadius;
    // Corner flags are kept apart from the kerb flags; spreading in place would let each newly
    // marked sample spread further.
    std::vector<bool> right(n), left(n);
    for (int k = 0; k < n; ++k) {
        right[k] = s[k].curvature > threshold;  // a right-hand corner: its inside is on the right
        left[k] = s[k].curvature < -threshold;
    }
    // Kerbs start a little before the corner and run on a little after it.
    constexpr int kSpread = 4;
    plan.kerbLeft.assign(n, false);
    plan.kerbRight.assign(n, false);
    // A corner on samples 10 to 12 gets its kerb on samples 6 to 16, with indices wrapped round
    // the loop. In a quick left-right change a sample can carry a kerb on both sides.
    for (int k = 0; k < n; ++k) {
        for (int o = -kSpread; o <= kSpread; ++o) {
            int j = (k + o + n) % n;
            if (right[j]) plan.kerbRight[k] = true;
            if (left[j]) plan.kerbLeft[k] = true;
        }
    }
}

void PlaceLapCheckpoints(TrackPlan& plan) {
    const TrackCentreLine& line = plan.centreLine;
    const int count = plan.design.checkpoints;
    // The design's clock is used only when it has exactly one entry per checkpoint; with any other
    // number, all times are estimated.
    const bool timed = static_cast<int>(plan.design.clockCheckpoints.size()) == count;
    // Evenly through the lap. A design timed on the computer drivers' pace gives its clock; an untimed one gets a
    // rough guess from the distances (a lap at 20 m/s, the first checkpoint at 10 m/s from the back of the grid)
    // until it is timed with tools/checkpoint-clock.
    constexpr float kReferenceSpeed = 20.0f;
    constexpr float kStartSpeed = 10.0f;
    for (int k = 0; k < count; ++k) {
        // Dividing by count + 1 keeps gates off the finish line: 3 checkpoints on a 2000 m lap
        // stand at 500, 1000 and 1500 m.
        float d = line.length() * (k + 1) / (count + 1);
        TrackPlacement p = Gate(line, d, 2.0f);
        // The time added must last to the next checkpoint. After the last one that is the first of
        // the following lap, one full lap plus its distance: in the 2000 m example 2500 - 1500 =
        // 1000 m, or 50 s, against 25 s for the others.
        float next = k + 1 < count ? line.length() * (k + 2) / (count + 1) : line.length() * (count + 2) / (count + 1);
        p.timeToAdd = timed ? plan.design.clockCheckpoints[k] : std::max(5.0f, std::ceil((next - d) / kReferenceSpeed));
        plan.lapCheckpoints.push_back(p);
    }
    if (timed) {
        plan.initialCheckpointTime = plan.design.clockStart;
        return;
    }
    // The slot distance is negative, so subtracting it adds the run from the back of the grid: 500
    // + 53 = 553 m gives 56 s.
    float first = line.length() / (count + 1) - TrackPlanner::GridSlotDistance(TrackPlanner::kGridSlots - 1);
    plan.initialCheckpointTime = std::max(10.0f, std::ceil(first / kStartSpeed));
}

// Measures the shorter way round the loop, so on a 1000 m lap 990 and 10 are 20 m apart, not 980.
// An empty list is far from everything.
bool FarFrom(const std::vector<TrackPlacement>& taken, const TrackCentreLine& line, float d, float gap) {
    for (const auto& t : taken) {
        float a = std::fabs(line.Wrap(d) - t.distance);
        if (std::min(a, line.length() - a) < gap) return false;
    }
    return true;
}

// Distances on the straights, longest straights first; each straight offers spots at the given fractions.
std::vector<float> StraightSpots(const TrackCentreLine& line, std::initializer_list<float> fractions) {
    const float threshold = 1.0f / TrackPlanner::kStraightRadius;
    const auto& s = line.samples();
    auto runs = FindRuns(line, [&](int k) { return std::fabs(s[k].curvature) < threshold; });
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.count > b.count; });
    std::vector<float> spots;
    // Fractions form the outer loop so that every straight of at least 60 m offers its first spot
    // before any offers a second. A 200 m straight starting at 100 m gives 260 m for the fraction
    // 0.8.
    for (float f : fractions) {
        for (const Run& r : runs) {
            if (r.count * line.spacing() < 60.0f) continue;
            spots.push_back(line.Wrap(s[r.first].distance + f * r.count * line.spacing()));
        }
    }
    return spots;
}

// Evenly spread distances for when the straights run out.
std::vector<float> EvenSpots(const TrackCentreLine& line, int count) {
    std::vector<float> out;
    // Offers four times as many spots as wanted, as callers reject some of them. For 2 on an 800 m
    // lap these are 50, 150 and so on to 750 m.
    for (int k = 0; k < count * 4; ++k) out.push_back(line.length() * (k + 0.5f) / (count * 4));
    return out;
}

void PlaceSpeedTraps(TrackPlan& plan) {
    const TrackCentreLine& line = plan.centreLine;
    std::vector<float> spots = StraightSpots(line, {0.8f});
    for (float d : EvenSpots(line, plan.design.speedTraps)) spots.push_back(d);
    for (float d : spots) {
        if (static_cast<int>(plan.speedTraps.size()) >= plan.design.speedTraps) break;
        // Reads lapCheckpoints, so those must be placed first. Rejected spots are simply passed
        // over, and the even spots are reached only if the straights did not fill the quota.
        if (NearStart(line, d) || !FarFrom(plan.speedTraps, line, d, 80.0f) ||
            !FarFrom(plan.lapCheckpoints, line, d, 10.0f))
            continue;
        plan.speedTraps.push_back(Gate(line, d, 2.0f));
    }
    // Spots were taken in order of preference; sorting puts them back into driving order.
    std::sort(plan.speedTraps.begin(), plan.speedTraps.end(),
              [](const TrackPlacement& a, const TrackPlacement& b) { return a.distance < b.distance; });
}

void PlaceNitro(TrackPlan& plan) {
    const TrackCentreLine& line = plan.centreLine;
    std::vector<float> spots = StraightSpots(line, {0.3f, 0.6f});
    for (float d : EvenSpots(line, plan.design.nitroPickups)) spots.push_back(d);
    int k = 0;
    for (float d : spots) {
        if (static_cast<int>(plan.nitroPickups.size()) >= plan.design.nitroPickups) break;
        if (NearStart(line, d) || !FarFrom(plan.nitroPickups, line, d, 60.0f)) continue;
        float w = line.At(d).width;
        const float lateral[] = {-0.25f * w, 0.25f * w, 0.0f};
        // k advances only when a pickup is really placed, so left, right and centre take turns in
        // order of picking, which is not the driving order after the sort below.
        plan.nitroPickups.push_back(Pad(line, d, lateral[k++ % 3], Vector3(3.0f, 2.0f, 4.0f)));
    }
    std::sort(plan.nitroPickups.begin(), plan.nitroPickups.end(),
              [](const TrackPlacement& a, const TrackPlacement& b) { return a.distance < b.distance; });
}

// Each zone runs from 40 m before a corner's first sample to 4 m into it, and its speed comes from
// the tightest point of the corner.
void PlaceBrakeZones(TrackPlan& plan) {
    const TrackCentreLine& line = plan.centreLine;
    const auto& s = line.samples();
    const float threshold = 1.0f / plan.design.brakeCornerRadius;
    auto corners = FindRuns(line, [&](int k) { return std::fabs(s[k].curvature) > threshold; });
    constexpr float kZoneBefore = 40.0f;
    constexpr float kZoneAfter = 4.0f;
    for (const Run& c : corners) {
        if (c.count < 2) continue;  // a wobble, not a corner
        float entry = s[c.first].distance;
        // A corner that follows another closely is braked for in the first one's zone.
        if (!plan.brakeZones.empty() && !FarFrom(plan.brakeZones, line, entry - kZoneBefore * 0.5f, kZoneBefore))
            continue;
        Vector3 from = line.At(entry - kZoneBefore).position;
        Vector3 to = line.At(entry + kZoneAfter).position;
        TrackSample mid = line.At(entry - (kZoneBefore - kZoneAfter) * 0.5f);
        TrackPlacement p;
        p.distance = mid.distance;
        // The box follows the straight chord between its ends, flattened so that it stays upright
        // on a slope; a chord too short to give a direction falls back to the road's own.
        Vector3 chord = to - from;
        chord.y = 0;
        p.rotation = Quat::LookRotation(Vec::Magnitude(chord) > 0.1f ? chord : mid.forward);
        p.position = (from + to) * 0.5f + Vector3(0, 2.5f, 0);
        p.size = Vector3(2 * RoadProfile::BarrierOffset(mid.width), 6.0f, Vec::Magnitude(chord));
        // Cornering speed is the square root of grip times radius. A 50 m radius gives sqrt(9 x
        // 50) = 21.2 m/s, which is 47 mph after rounding. The lower bound on the peak keeps the
        // division finite.
        float radius = 1.0f / std::max(c.peak, 1e-4f);
        p.targetSpeed = std::clamp(std::round(std::sqrt(kCornerGrip * radius) * kMpsToMph), 20.0f, 140.0f);
        plan.brakeZones.push_back(p);
    }
    std::sort(plan.brakeZones.begin(), plan.brakeZones.end(),
              [](const TrackPlacement& a, const TrackPlacement& b) { return a.distance < b.distance; });
}

void PlaceCameras(TrackPlan& plan, const TrackSampleGrid& grid, const TrackGround& ground) {
    const TrackCentreLine& line = plan.centreLine;
    const int count = std::max(6, static_cast<int>(std::lround(line.length() / TrackPlanner::kCameraSpacing)));
    for (int k = 0; k < count; ++k) {
        float d = line.length() * (k + 0.5f) / count;
        TrackSample s = line.At(d);
        // Cameras stand 7 m beyond the barrier line.
        const float off = RoadProfile::BarrierOffset(s.width) + 7.0f;
        // Prefer the outside of the bend (the camera sees more of the corner), then the other side.
        float side = s.curvature > 0 ? -1.0f : 1.0f;
        // On nearly straight road, with a radius above 1000 m, the sign of the curvature means
        // little, so the cameras alternate sides instead.
        if (std::fabs(s.curvature) < 1e-3f) side = (k % 2 == 0) ? 1.0f : -1.0f;
        for (int attempt = 0; attempt < 2; ++attempt, side = -side) {
            Vector3 at = s.position + s.right * (side * off);
            // The search radius stops 2 m short of the camera's distance from its own sample, so
            // that sample does not count as a hit. If both sides are taken, this spot gets no
            // camera.
            if (grid.Nearest(at.x, at.z, off - 2.0f).sample >= 0) continue;  // another stretch of road runs here
            TrackPlacement p;
            p.distance = s.distance;
            // Height is taken from the ground at the camera, which need not be level with the road
            // it looks at.
            p.position = Vector3(at.x, ground.HeightAt(at.x, at.z) + 4.5f, at.z);
            p.rotation = Quat::LookRotation(s.position - p.position);
            plan.cameraPoints.push_back(p);
            break;
        }
    }
}

void PlaceMissions(TrackPlan& plan) {
    const TrackCentreLine& line = plan.centreLine;
    const Vector3 size(5.0f, 4.0f, 5.0f);
    const int m = plan.design.missionCheckpoints;
    for (int k = 0; k < m; ++k) {
        float d = line.length() * (k + 0.5f) / m;
        float w = line.At(d).width;
        plan.missionCheckpoints.push_back(Pad(line, d, (k % 2 == 0 ? -0.2f : 0.2f) * w, size));
    }
    const int pairs = plan.design.flagPairs;
    for (int k = 0; k < pairs; ++k) {
        // Pickups and drops alternate round the lap, each drop half a pair's share further on: 2
        // pairs on 800 m give pickups at 100 and 500 m and drops at 300 and 700 m. Both lists grow
        // together so their indices stay matched.
        plan.flagPickUps.push_back(Pad(line, line.length() * (2 * k + 0.5f) / (2 * pairs), 0.0f, size));
        plan.flagDrops.push_back(Pad(line, line.length() * (2 * k + 1.5f) / (2 * pairs), 0.0f, size));
    }
}

// One side's barrier as straight box sections: a section grows along the offset line while the line stays
// within a few centimetres of its chord, so straights get long sections and corners short ones.
std::vector<TrackPlacement> BarrierSide(const TrackCentreLine& line, float side, float height) {
    const auto& s = line.samples();
    const int n = static_cast<int>(s.size());
    constexpr int kMaxSamples = 10;
    constexpr float kTolerance = 0.08f;
    // Follows the middle of the wall, leaving its inner face at BarrierOffset. The index wraps so
    // that the final section can end on sample 0 and close the loop.
    auto point = [&](int k) {
        const TrackSample& t = s[k % n];
        float off = RoadProfile::BarrierOffset(t.width) + RoadProfile::kBarrierThickness * 0.5f;
        return t.position + t.right * (side * off);
    };
    std::vector<TrackPlacement> out;
    int i = 0;
    while (i < n) {
        int j = i + 1;
        // The section from i to j tries to reach j + 1, and does so only if every sample point
        // passed over stays within 8 cm of the new chord. It covers at least one step and at most
        // 10, so i always moves on.
        while (j < n && j - i < kMaxSamples) {
            Vector3 a = point(i), b = point(j + 1);
            Vector3 ab = b - a;
            float len2 = Vec::SqrMagnitude(ab);
            bool fits = true;
            for (int k = i + 1; k <= j && fits; ++k) {
                Vector3 ap = point(k) - a;
                float t = std::clamp(Vec::Dot(ap, ab) / len2, 0.0f, 1.0f);
                fits = Vec::Distance(a + ab * t, point(k)) <= kTolerance;
            }
            if (!fits) break;
            ++j;
        }
        Vector3 a = point(i), b = point(j);
        Vector3 chord = b - a;
        TrackPlacement p;
        // A section is filed under the distance of its start, although its position is its middle.
        p.distance = s[i].distance;
        p.rotation = Quat::LookRotation(chord);
        // Sections overlap by a wall's thickness so the outside of a bend shows no gaps.
        p.size =
            Vector3(RoadProfile::kBarrierThickness, height, Vec::Magnitude(chord) + RoadProfile::kBarrierThickness);
        // The wall's foot is set below the road surface, at ground level, so no gap shows beneath
        // it.
        float base = -RoadProfile::kGroundBelowRoad;
        p.position = (a + b) * 0.5f + Vector3(0, base + height * 0.5f, 0);
        out.push_back(p);
        i = j;
    }
    return out;
}

void PlaceMinimap(TrackPlan& plan) {
    const auto& s = plan.centreLine.samples();
    float lo = s[0].position.x, hi = lo, zlo = s[0].position.z, zhi = zlo, top = s[0].position.y;
    for (const auto& t : s) {
        lo = std::min(lo, t.position.x);
        hi = std::max(hi, t.position.x);
        zlo = std::min(zlo, t.position.z);
        zhi = std::max(zhi, t.position.z);
        top = std::max(top, t.position.y);
    }
    // Centres the camera on the track's bounding box, 150 m above its highest point. The longer
    // side sets the size: a track 600 m by 300 m gives 300 + 40 = 340.
    plan.miniCamPos = Vector3((lo + hi) * 0.5f, top + 150.0f, (zlo + zhi) * 0.5f);
    plan.miniMapCameraSize = std::max(hi - lo, zhi - zlo) * 0.5f + 40.0f;
}

}  // namespace

TrackPlan TrackPlanner::Plan(const TrackDesign& design) {
    TrackPlan plan;
    plan.design = design;
    plan.centreLine = TrackCentreLine::FromDesign(design);
    plan.centreLine.Validate(design);
    // Passed on as a plain number, so the order of the design's sky values must match the numbers
    // listed at TrackPlan::sky.
    plan.sky = static_cast<int>(design.sky);

    // The grid keeps a reference to plan.centreLine, so the line must be final by now and must not
    // be replaced while the grid or anything using it is still at work.
    TrackSampleGrid grid(plan.centreLine);
    TrackGround ground(plan.centreLine, grid);

    PlaceRouteNodes(plan);
    PlaceGrid(plan);
    plan.finishLine = Gate(plan.centreLine, 0.0f, 2.0f);
    MarkKerbs(plan);
    PlaceLapCheckpoints(plan);
    PlaceSpeedTraps(plan);
    PlaceBrakeZones(plan);
    PlaceNitro(plan);
    PlaceCameras(plan, grid, ground);
    PlaceMissions(plan);
    const float height = design.barrier == TrackDesign::BarrierStyle::Wall ? 1.25f : 0.95f;
    // The side is a factor on the sample's right vector: -1 is left, 1 is right.
    plan.barriersLeft = BarrierSide(plan.centreLine, -1.0f, height);
    plan.barriersRight = BarrierSide(plan.centreLine, 1.0f, height);
    PlaceMinimap(plan);
    plan.scenery = SceneryScatter::Scatter(plan, grid, ground);
    return plan;
}

}  // namespace content
