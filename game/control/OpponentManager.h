#pragma once
// OpponentManager: the flag an opponent's vehicle carries in the flag mission, shown on the car while carried.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Trelvik {

class OpponentManager : public engine::Behaviour {
    BR_COMPONENT(OpponentManager)
public:
    engine::Ref<engine::SceneObject> flag;  // the flag model on the car
    bool gotFlag = false;                   // this opponent carries the flag

    void RemapRefs(engine::RefRemap& remap) override { remap(flag); }
};

}  // namespace Trelvik
