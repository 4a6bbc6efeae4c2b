#pragma once
// LookAtTarget: what the missions' direction arrows share. Every frame the arrow turns its object to look at
// `target`, while the target exists. The arrows themselves are PlayerArrowLookAt and AiArrowDirection.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class LookAtTarget : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;

    void Update() override {
        if (const engine::Transform* aim = target.get()) transform().LookAt(aim->position());
    }
    void RemapRefs(engine::RefRemap& remap) override { remap(target); }
};

}  // namespace Trelvik
