#pragma once
// TrackGround: the height of the grass around a track. Under and beside the road it lies just below the road
// (following the road's climbs), further out it blends into gentle hills, and towards the edge of the world it
// rises into a ring of higher ground that closes the view.
#include "content/TrackCentreLine.h"
#include "content/TrackSampleGrid.h"

namespace content {

class TrackGround {
public:
    static constexpr float kMargin = 220.0f;  // ground beyond the track's outermost samples
    static constexpr float kApron = 6.0f;     // flat ground past the shoulder, where the barriers stand
    static constexpr float kBlend = 60.0f;    // from the apron into the hills

    TrackGround(const TrackCentreLine& line, const TrackSampleGrid& grid);

    float HeightAt(float x, float z) const;

    float minX() const { return minX_; }
    float maxX() const { return maxX_; }
    float minZ() const { return minZ_; }
    float maxZ() const { return maxZ_; }
    float baseHeight() const { return base_; }

private:
    float HillsAt(float x, float z) const;

    const TrackCentreLine& line_;
    const TrackSampleGrid& grid_;
    float base_ = 0;
    float minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
};

}  // namespace content
