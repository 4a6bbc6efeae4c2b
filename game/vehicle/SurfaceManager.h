#pragma once
// SurfaceManager: the scene's list of track surfaces and the skid smoke of each. Every wheel attaches a copy of
// every listed smoke template when it starts; a scene without a surface manager has no wheel effects at all.
#include <vector>

#include "engine/core/Component.h"
#include "game/vehicle/PhysicMaterialSurface.h"
#include "game/vehicle/TerrainSurface.h"

namespace Trelvik {

class SurfaceManager : public engine::Behaviour {
    BR_COMPONENT(SurfaceManager)
public:
    std::vector<TerrainSurface> terrainSurfaceTypes;
    std::vector<PhysicMaterialSurface> physicMaterialSurface;

    void RemapRefs(engine::RefRemap& remap) override;
};

}  // namespace Trelvik
