#pragma once
// TrackPlanner: turns a track design into a TrackPlan — the centre line, and where every route node, grid slot,
// gate, zone, pickup, camera point, barrier section and piece of scenery goes. A pure function of the design:
// the same design always gives the same plan.
#include "content/TrackDesign.h"
#include "content/TrackPlan.h"

namespace content {

class TrackPlanner {
public:
    static constexpr int kGridSlots = 10;
    static constexpr float kNodeSpacing = 15.0f;
    static constexpr float kCameraSpacing = 110.0f;
    // Radius above which a stretch counts as straight (speed traps, nitro pickups).
    static constexpr float kStraightRadius = 250.0f;

    // Stops with a ContentError naming the design's file when the design cannot make a track.
    static TrackPlan Plan(const TrackDesign& design);

    // Distance of grid slot k (0 = pole) behind the finish line, and its sideways offset.
    static float GridSlotDistance(int slot) { return -(8.0f + 5.0f * slot); }
    static float GridSlotLateral(int slot, float width) { return (slot % 2 == 0 ? -0.25f : 0.25f) * width; }
};

}  // namespace content
