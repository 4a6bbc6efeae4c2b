#pragma once
// SpawnpointContainer: marks the parent of a track's grid slots. The race reads the slots from the container's
// descendants in hierarchy order; the list and colour here are for drawing the grid while laying out a track.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"

namespace Trelvik {

class SpawnpointContainer : public engine::Behaviour {
    BR_COMPONENT(SpawnpointContainer)
public:
    std::vector<engine::Ref<engine::Transform>> spawnpoints;
    engine::Color spawnpointColor{1.0f, 0.0f, 0.0f, 0.5f};

    void RemapRefs(engine::RefRemap& remap) override { remap(spawnpoints); }
};

}  // namespace Trelvik
