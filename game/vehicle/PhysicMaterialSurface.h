#pragma once
// PhysicMaterialSurface: a surface known by the physics material of its colliders (grass, sand, penalty strips)
// and the smoke its wheels throw up when they slip on it.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicMaterial.h"
#include "game/vehicle/SurfaceType.h"

namespace Trelvik {

struct PhysicMaterialSurface {
    std::string name;
    SurfaceType surfaceType = SurfaceType::OffRoad;
    std::shared_ptr<const engine::PhysicMaterial> physicMaterial;
    // Particle-system object template copied onto every wheel; optional.
    engine::Ref<engine::SceneObject> skidParticle;
};

}  // namespace Trelvik
