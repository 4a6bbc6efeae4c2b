#pragma once
// TerrainSurface: a ground surface of the track and the smoke its wheels throw up when they slip on it.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/SurfaceType.h"

namespace Trelvik {

struct TerrainSurface {
    std::string name;
    SurfaceType surfaceType = SurfaceType::OnRoad;
    // Particle-system object template copied onto every wheel; optional.
    engine::Ref<engine::SceneObject> skidParticle;
};

}  // namespace Trelvik
