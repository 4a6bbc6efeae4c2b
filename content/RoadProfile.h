#pragma once
// RoadProfile: the cross-section every track shares, measured from the centre line outwards on each side:
//   asphalt (half the width, white edge line at its border) | kerb or verge | grass shoulder sloping down |
//   gap | barrier
#include <algorithm>

namespace content {

struct RoadProfile {
    static constexpr float kEdgeLineWidth = 0.3f;
    static constexpr float kCentreLineWidth = 0.16f;
    static constexpr float kDashLength = 3.0f;
    static constexpr float kDashGap = 3.0f;
    static constexpr float kKerbWidth = 1.0f;
    static constexpr float kShoulderWidth = 2.5f;
    // The shoulder ends this far below the road; the ground under the road lies a little lower still.
    static constexpr float kShoulderDrop = 0.3f;
    static constexpr float kGroundBelowRoad = 0.45f;
    static constexpr float kBarrierGap = 1.0f;
    static constexpr float kBarrierThickness = 0.6f;
    static constexpr float kDecalLift = 0.02f;
    // Corners tighter than this radius (metres) get kerbs on their inside.
    static constexpr float kKerbCornerRadius = 120.0f;

    // Lateral distance from the centre line to the outer edge of the kerb, the shoulder and the barrier's
    // road-side face.
    static float KerbOuter(float width) { return width * 0.5f + kKerbWidth; }
    static float ShoulderOuter(float width) { return KerbOuter(width) + kShoulderWidth; }
    static float BarrierOffset(float width) { return ShoulderOuter(width) + kBarrierGap; }
    // The tightest corner a track may have: the inner barrier must not fold over itself.
    static float MinCornerRadius(float width) { return BarrierOffset(width) + kBarrierThickness + 1.5f; }
};

}  // namespace content
