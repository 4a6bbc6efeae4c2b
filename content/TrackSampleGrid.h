#pragma once
// TrackSampleGrid: finds the centre-line sample nearest to a point on the ground (horizontally), for the ground's
// height, for keeping scenery off the road and for checks. Samples are bucketed in square cells.
#include <cstdint>
#include <vector>

#include "content/TrackCentreLine.h"

namespace content {

class TrackSampleGrid {
public:
    struct Hit {
        int sample = -1;     // -1 when nothing lies within the search radius
        float distance = 0;  // horizontal distance to the sample
        float lateral = 0;   // signed distance along the sample's right vector
    };

    explicit TrackSampleGrid(const TrackCentreLine& line, float cellSize = 24.0f);

    // The nearest sample within maxDistance of (x, z) (of equally near ones, the first along the line).
    Hit Nearest(float x, float z, float maxDistance) const;

    const TrackCentreLine& line() const { return line_; }

private:
    // Looks at the samples of cell (cx, cz) (in cell units), keeping the nearest in best / bestSq.
    void Scan(int64_t cx, int64_t cz, float x, float z, Hit& best, float& bestSq) const;

    const TrackCentreLine& line_;
    float cell_;
    // The cells from (minX_, minZ_), nx_ by nz_, that hold samples; cell c's samples (in line order) are
    // entries_[starts_[c] .. starts_[c + 1]).
    int64_t minX_ = 0, minZ_ = 0, nx_ = 0, nz_ = 0;
    std::vector<uint32_t> starts_;
    std::vector<int> entries_;
    // For each cell, how many cells away (the larger of the two axes) the nearest cell holding samples lies: the
    // search starts at that ring, and a point with no such cell within its reach has nothing to look at.
    std::vector<int32_t> gap_;
};

}  // namespace content
