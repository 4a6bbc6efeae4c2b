#include "content/TrackGround.h"

#include <algorithm>
#include <cmath>

#include "content/RoadProfile.h"
#include "engine/core/Mathf.h"

namespace content {

TrackGround::TrackGround(const TrackCentreLine& line, const TrackSampleGrid& grid) : line_(line), grid_(grid) {
    const auto& samples = line.samples();
    float lo = samples.front().position.x, hi = lo, zlo = samples.front().position.z, zhi = zlo, sum = 0;
    for (const auto& s : samples) {
        lo = std::min(lo, s.position.x);
        hi = std::max(hi, s.position.x);
        zlo = std::min(zlo, s.position.z);
        zhi = std::max(zhi, s.position.z);
        sum += s.position.y;
    }
    minX_ = lo - kMargin;
    maxX_ = hi + kMargin;
    minZ_ = zlo - kMargin;
    maxZ_ = zhi + kMargin;
    base_ = sum / samples.size() - RoadProfile::kGroundBelowRoad;
}

float TrackGround::HillsAt(float x, float z) const {
    // Rolling ground of a few metres, and a rim that rises towards the edge of the world.
    float hills = (engine::Mathf::PerlinNoise(x / 170.0f + 31.7f, z / 170.0f + 12.3f) - 0.5f) * 8.0f;
    float edge = std::min({x - minX_, maxX_ - x, z - minZ_, maxZ_ - z});
    float rim = 0;
    if (edge < 120.0f) {
        float t = 1.0f - std::max(edge, 0.0f) / 120.0f;
        rim = t * t * 28.0f;
    }
    return base_ + hills + rim;
}

float TrackGround::HeightAt(float x, float z) const {
    const float reachMax = RoadProfile::ShoulderOuter(TrackDesign::kMaxWidth) + kApron + kBlend;
    auto hit = grid_.Nearest(x, z, reachMax);
    if (hit.sample < 0) return HillsAt(x, z);
    const TrackSample& s = line_.samples()[hit.sample];
    // The road's height where the point sits beside it, not at the nearest sample: on a climb the two differ.
    float along = (x - s.position.x) * s.forward.x + (z - s.position.z) * s.forward.z;
    float road = line_.At(s.distance + along).position.y - RoadProfile::kGroundBelowRoad;
    float flat = RoadProfile::ShoulderOuter(s.width) + kApron;
    if (hit.distance <= flat) return road;
    float t = engine::Mathf::SmoothStep(0.0f, 1.0f, (hit.distance - flat) / kBlend);
    return road + (HillsAt(x, z) - road) * t;
}

}  // namespace content
