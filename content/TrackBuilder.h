#pragma once
// TrackBuilder: puts a planned track into a scene — road, ground and barriers with their colliders on the
// "Ground" layer, the route with its WaypointCircuit, the grid, the finish line, checkpoints, speed traps,
// brake zones, nitro pickups, camera points, mission triggers and the scenery.
//
// The layout is built switched off unless asked otherwise: a race scene holds every level's layout and switches
// on the one being raced, and the route captures its nodes when it first wakes.
#include "content/TrackDesign.h"
#include "content/TrackLayout.h"
#include "content/TrackPlan.h"
#include "engine/core/Scene.h"

namespace content {

class TrackBuilder {
public:
    static TrackLayout Build(const TrackPlan& plan, engine::Scene& scene, engine::Transform* parent = nullptr,
                             bool active = false);
    // Plans and builds in one go; a bad design stops with its ContentError.
    static TrackLayout Build(const TrackDesign& design, engine::Scene& scene, engine::Transform* parent = nullptr,
                             bool active = false);
};

}  // namespace content
