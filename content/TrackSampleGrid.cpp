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

    // Distances to the nearest cell with samples, counted in 8-neighbour steps (which is exactly the larger axis
    // distance): one pass forward, one back.
    const int32_t far = static_cast<int32_t>(nx_ + nz_);
    gap_.assign(static_cast<size_t>(nx_ * nz_), far);
    for (size_t c = 0; c < gap_.size(); ++c)
        if (starts_[c + 1] > starts_[c]) gap_[c] = 0;
    const auto at = [&](int64_t i, int64_t j) -> int32_t& { return gap_[static_cast<size_t>(j * nx_ + i)]; };
    for (int64_t j = 0; j < nz_; ++j)
        for (int64_t i = 0; i < nx_; ++i) {
            int32_t& g = at(i, j);
            if (i > 0) g = std::min(g, at(i - 1, j) + 1);
            if (j > 0) {
                g = std::min(g, at(i, j - 1) + 1);
                if (i > 0) g = std::min(g, at(i - 1, j - 1) + 1);
                if (i + 1 < nx_) g = std::min(g, at(i + 1, j - 1) + 1);
            }
        }
    for (int64_t j = nz_ - 1; j >= 0; --j)
        for (int64_t i = nx_ - 1; i >= 0; --i) {
            int32_t& g = at(i, j);
            if (i + 1 < nx_) g = std::min(g, at(i + 1, j) + 1);
            if (j + 1 < nz_) {
                g = std::min(g, at(i, j + 1) + 1);
                if (i + 1 < nx_) g = std::min(g, at(i + 1, j + 1) + 1);
                if (i > 0) g = std::min(g, at(i - 1, j + 1) + 1);
            }
        }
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
    if (gap_.empty()) return best;
    // No ring nearer than the nearest cell with samples holds any. Outside the grid that cell is at least as far
    // as the grid's edge, and at least as far as it is from the edge cell the point faces.
    const int64_t ex = std::clamp(cx, minX_, minX_ + nx_ - 1), ez = std::clamp(cz, minZ_, minZ_ + nz_ - 1);
    const int64_t first =
        std::max({std::abs(cx - ex), std::abs(cz - ez),
                  static_cast<int64_t>(gap_[static_cast<size_t>((ez - minZ_) * nx_ + (ex - minX_))])});
    // Ring by ring outwards from the point's cell. Every point of ring r is at least (r - 1) cells away, so once
    // the nearest found is nearer than that (with a metre to spare for rounding) no further ring can hold a
    // sample as near.
    for (int64_t r = first; r <= reach; ++r) {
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
