#pragma once
// SceneryScatter: the trees, rocks, grandstands and buildings around a track. Grandstands line the start
// straight; trees and rocks crowd along the barriers and thin out further away; a few buildings stand back
// from the road. Nothing lands on a road, on another item or in front of a camera point. Seeded by the design.
#include <vector>

#include "content/SceneryItem.h"
#include "content/TrackGround.h"
#include "content/TrackPlan.h"
#include "content/TrackSampleGrid.h"

namespace content {

class SceneryScatter {
public:
    static std::vector<SceneryItem> Scatter(const TrackPlan& plan, const TrackSampleGrid& grid,
                                            const TrackGround& ground);

    // Grandstand footprint (along the road, away from it) and height.
    static constexpr float kStandLength = 24.0f;
    static constexpr float kStandDepth = 10.0f;
};

}  // namespace content
