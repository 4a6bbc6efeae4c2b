#pragma once
// AiArrowDirection: the opponents' direction arrow in the collecting missions, its target kept on the
// opponents' current goal. Every frame it turns its object to look at the target, while the target exists.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class AiArrowDirection : public engine::Behaviour {
    BR_COMPONENT(AiArrowDirection)
public:
    engine::Ref<engine::Transform> target;

    void Update() override {
        if (const engine::Transform* aim = target.get()) transform().LookAt(aim->position());
    }
    void RemapRefs(engine::RefRemap& remap) override { remap(target); }
};

}  // namespace Trelvik
