#pragma once
// TrackSample: one point of a track's centre line, sampled at even distances from the start/finish line.
#include "engine/core/MathTypes.h"

namespace content {

struct TrackSample {
    engine::Vector3 position{0.0f};    // centre of the road surface
    engine::Vector3 forward{0, 0, 1};  // horizontal unit direction of travel
    engine::Vector3 right{1, 0, 0};    // horizontal unit vector to the driver's right
    float width = 12;                  // road width
    float distance = 0;                // along the centre line from the start/finish line
    float curvature = 0;               // 1 / radius; positive in right-hand corners
    int segment = 0;                   // index of the control point this sample follows
};

}  // namespace content
