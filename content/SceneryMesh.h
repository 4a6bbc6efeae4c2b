#pragma once
// SceneryMesh: the low-poly models of a track's surroundings, each kind merged into one mesh so a whole forest
// draws at once — trees (cone and trunk), rocks, grandstands with a crowd, buildings — plus the start gantry
// and the markers of the checkpoint and speed-trap gates.
#include <memory>
#include <vector>

#include "content/SceneryItem.h"
#include "content/TrackPlan.h"
#include "engine/render/Mesh.h"

namespace content {

class SceneryMesh {
public:
    // Every item of one kind; nullptr when there is none.
    static std::shared_ptr<engine::Mesh> Build(const std::vector<SceneryItem>& items, SceneryItem::Kind kind);
    // Pillars beside the road at the finish line and a chequered banner above it.
    static std::shared_ptr<engine::Mesh> BuildStartGantry(const TrackPlan& plan);
    // Flag posts on both sides of each time checkpoint.
    static std::shared_ptr<engine::Mesh> BuildCheckpointMarkers(const TrackPlan& plan);
    // An orange beam over the road with a camera box at each speed trap.
    static std::shared_ptr<engine::Mesh> BuildSpeedTrapGantries(const TrackPlan& plan);
};

}  // namespace content
