#pragma once
// MinimapFollowTarget: on the minimap camera's rig. After every frame it stands high over the player (the
// "Player"-tagged vehicle unless a target is set) and, when asked, turns with the player's heading.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class MinimapFollowTarget : public engine::Behaviour {
    BR_COMPONENT(MinimapFollowTarget)
public:
    engine::Ref<engine::Transform> target;
    float height = 100.0f;
    bool followPosition = false;
    bool followRotation = false;

    void LateUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override { remap(target); }
};

}  // namespace Trelvik
