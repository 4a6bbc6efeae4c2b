#pragma once
// PlayerArrowLookAt: the player's direction arrow in the collecting missions. Every frame it turns its object to
// look at its target — the next goal, the drop point of the flag the player carries, or the opponent that took
// the flag from the player — while the target exists. One per scene.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class PlayerArrowLookAt : public engine::Behaviour {
    BR_COMPONENT(PlayerArrowLookAt)
public:
    engine::Ref<engine::Transform> target;

    void Update() override {
        if (const engine::Transform* aim = target.get()) transform().LookAt(aim->position());
    }
    void RemapRefs(engine::RefRemap& remap) override { remap(target); }
};

}  // namespace Trelvik
