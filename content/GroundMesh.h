#pragma once
// GroundMesh: the grass around a track as one grid of shared vertices — heights from TrackGround, a grass colour
// that varies a little from vertex to vertex and in broad patches. Also the collider's mesh.
#include <memory>

#include "content/TrackGround.h"
#include "engine/render/Mesh.h"

namespace content {

class GroundMesh {
public:
    static constexpr float kCellSize = 8.0f;

    static std::shared_ptr<engine::Mesh> Build(const TrackGround& ground, float cellSize = kCellSize);
};

}  // namespace content
