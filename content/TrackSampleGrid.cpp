#include "content/TrackSampleGrid.h"

#include <cmath>

namespace content {

TrackSampleGrid::TrackSampleGrid(const TrackCentreLine& line, float cellSize) : line_(line), cell_(cellSize) {
    const auto& samples = line.samples();
    for (int k = 0; k < static_cast<int>(samples.size()); ++k) {
        const auto& p = samples[k].position;
        cells_[Key(static_cast<int64_t>(std::floor(p.x / cell_)), static_cast<int64_t>(std::floor(p.z / cell_)))]
            .push_back(k);
    }
}

TrackSampleGrid::Hit TrackSampleGrid::Nearest(float x, float z, float maxDistance) const {
    Hit best;
    float bestSq = maxDistance * maxDistance;
    const int64_t cx = static_cast<int64_t>(std::floor(x / cell_));
    const int64_t cz = static_cast<int64_t>(std::floor(z / cell_));
    const int64_t reach = static_cast<int64_t>(std::ceil(maxDistance / cell_));
    const auto& samples = line_.samples();
    for (int64_t dx = -reach; dx <= reach; ++dx) {
        for (int64_t dz = -reach; dz <= reach; ++dz) {
            auto it = cells_.find(Key(cx + dx, cz + dz));
            if (it == cells_.end()) continue;
            for (int k : it->second) {
                const auto& p = samples[k].position;
                float sq = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
                if (sq <= bestSq && (sq < bestSq || best.sample < 0 || k < best.sample)) {
                    bestSq = sq;
                    best.sample = k;
                }
            }
        }
    }
    if (best.sample >= 0) {
        const auto& s = samples[best.sample];
        best.distance = std::sqrt(bestSq);
        best.lateral = (x - s.position.x) * s.right.x + (z - s.position.z) * s.right.z;
    }
    return best;
}

}  // namespace content
