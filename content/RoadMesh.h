#pragma once
// RoadMesh: the road of a track — asphalt with white edge lines, a dashed centre line, red-white kerbs on the
// insides of corners, grass shoulders falling away to the ground, the chequered start/finish band and the grid
// markings — as one vertex-coloured mesh; and a plainer mesh of the same surface for the collider.
#include <memory>

#include "content/TrackPlan.h"
#include "engine/render/Mesh.h"

namespace content {

class RoadMesh {
public:
    static std::shared_ptr<engine::Mesh> BuildSurface(const TrackPlan& plan);
    // Road, kerbs and shoulders with shared vertices, no paint.
    static std::shared_ptr<engine::Mesh> BuildCollision(const TrackPlan& plan);
};

}  // namespace content
