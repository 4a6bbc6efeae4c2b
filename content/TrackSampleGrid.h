#pragma once
// TrackSampleGrid: finds the centre-line sample nearest to a point on the ground (horizontally), for the ground's
// height, for keeping scenery off the road and for checks. Samples are bucketed in square cells.
#include <cstdint>
#include <unordered_map>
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

    // The nearest sample within maxDistance of (x, z).
    Hit Nearest(float x, float z, float maxDistance) const;

    const TrackCentreLine& line() const { return line_; }

private:
    int64_t Key(int64_t cx, int64_t cz) const { return (cx << 32) ^ (cz & 0xffffffff); }

    const TrackCentreLine& line_;
    float cell_;
    std::unordered_map<int64_t, std::vector<int>> cells_;
};

}  // namespace content
