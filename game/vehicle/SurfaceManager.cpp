/*
 * Hands the smoke template reference of every listed surface to the remapper.
 */
#include "game/vehicle/SurfaceManager.h"

namespace Trelvik {

void SurfaceManager::RemapRefs(engine::RefRemap& remap) {
    for (auto& s : terrainSurfaceTypes) remap(s.skidParticle);
    for (auto& s : physicMaterialSurface) remap(s.skidParticle);
}

}  // namespace Trelvik
