#pragma once
// BarrierMesh: what the player sees of the barriers along both sides of the road — low concrete walls with a
// red-white band facing the road, or rows of black tyres with every fifth one painted.
#include <memory>

#include "content/TrackPlan.h"
#include "engine/render/Mesh.h"

namespace content {

class BarrierMesh {
public:
    static std::shared_ptr<engine::Mesh> Build(const TrackPlan& plan);
};

}  // namespace content
