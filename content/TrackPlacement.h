#pragma once
// TrackPlacement: where the track builder puts one thing — a route node, a grid slot, a trigger volume, a
// barrier section, a camera point: a pose, a box size (for volumes and barriers) and the distance along the
// centre line it belongs to.
#include "engine/core/MathTypes.h"

namespace content {

struct TrackPlacement {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1, 0, 0, 0};
    engine::Vector3 size{0.0f};  // box size in the placement's own axes (z along the road)
    float distance = 0;          // along the centre line
    float timeToAdd = 0;         // time checkpoints: seconds added to the clock
    float targetSpeed = 0;       // brake zones: speed limit in the vehicles' display unit (mph)
};

}  // namespace content
