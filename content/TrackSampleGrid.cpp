#include "content/TrackSampleGrid.h"

#include <algorithm>
#include <cmath>

namespace content {

TrackSampleGrid::TrackSampleGrid(const TrackCentreLine& line, float cellSize) : line_(line), cell_(cellSize) {
    const auto& samples = line.samples();
    if (samples.empty()) return;
    std::vector<std::pair<int64_t, int64_t>> cellOf(samples.size());
    int64_t maxX = 0, maxZ = 0;
    for (size_t k = 0; k < samples.size(); ++k) {
        const auto& p = samples[k].position;
        cellOf[k] = {static_cast<int64_t>(std::floor(p.x / cell_)), static_cast<int64_t>(std::floor(p.z / cell_))};
        if (k == 0) {
            minX_ = maxX = cellOf[k].first;
            minZ_ = maxZ = cellOf[k].second;
        }
        minX_ = std::min(minX_, cellOf[k].first);
        maxX = std::max(maxX, cellOf[k].first);
        minZ_ = std::min(minZ_, cellOf[k].second);
        maxZ = std::max(maxZ, cellOf[k].second);
    }
    nx_ = maxX - minX_ + 1;
    nz_ = maxZ - minZ_ + 1;
    const auto index = [&](size_t k) {
        return static_cast<size_t>((cellOf[k].second - minZ_) * nx_ + (cellOf[k].first - minX_));
    };
    starts_.assign(static_cast<size_t>(nx_ * nz_) + 1, 0);
    for (size_t k = 0; k < samples.size(); ++k) ++starts_[index(k) + 1];
    for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
    entries_.resize(samples.size());
    std::vector<uint32_t> fill(starts_.begin(), starts_.end() - 1);
    for (size_t k = 0; k < samples.size(); ++k) entries_[fill[index(k)]++] = static_cast<int>(k);
}

void TrackSampleGrid::Scan(int64_t cx, int64_t cz, float x, float z, Hit& best, float& bestSq) const {
    if (cx < minX_ || cz < minZ_ || cx >= minX_ + nx_ || cz >= minZ_ + nz_) return;
    const size_t c = static_cast<size_t>((cz - minZ_) * nx_ + (cx - minX_));
    const auto& samples = line_.samples();
    for (uint32_t e = starts_[c]; e < starts_[c + 1]; ++e) {
        const int k = entries_[e];
        const auto& p = samples[static_cast<size_t>(k)].position;
        float sq = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
        if (sq <= bestSq && (sq < bestSq || best.sample < 0 || k < best.sample)) {
            bestSq = sq;
            best.sample = k;
        }
    }
}

TrackSampleGrid::Hit TrackSampleGrid::Nearest(float x, float z, float maxDistance) const {
    Hit best;
    float bestSq = maxDistance * maxDistance;
    const int64_t cx = static_cast<int64_t>(std::floor(x / cell_));
    const int64_t cz = static_cast<int64_t>(std::floor(z / cell_));
    const int64_t reach = static_cast<int64_t>(std::ceil(maxDistance / cell_));
    // Ring by ring outwards from the point's cell. Every point of ring r is at least (r - 1) cells away, so once
    // the nearest found is nearer than that (with a metre to spare for rounding) no further ring can hold a
    // sample as near.
    for (int64_t r = 0; r <= reach; ++r) {
        if (r >= 2 && best.sample >= 0) {
            const float gap = static_cast<float>(r - 1) * cell_ - 1.0f;
            if (gap > 0 && gap * gap > bestSq) break;
        }
        if (r == 0) {
            Scan(cx, cz, x, z, best, bestSq);
            continue;
        }
        for (int64_t d = -r; d <= r; ++d) {
            Scan(cx + d, cz - r, x, z, best, bestSq);
            Scan(cx + d, cz + r, x, z, best, bestSq);
        }
        for (int64_t d = -r + 1; d <= r - 1; ++d) {
            Scan(cx - r, cz + d, x, z, best, bestSq);
            Scan(cx + r, cz + d, x, z, best, bestSq);
        }
    }
    if (best.sample >= 0) {
        const auto& s = line_.samples()[static_cast<size_t>(best.sample)];
        best.distance = std::sqrt(bestSq);
        best.lateral = (x - s.position.x) * s.right.x + (z - s.position.z) * s.right.z;
    }
    return best;
}

}  // namespace content
