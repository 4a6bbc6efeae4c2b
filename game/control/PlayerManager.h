#pragma once
// PlayerManager: the flag the player's vehicle carries in the flag mission, shown on the car while carried.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Trelvik {

class PlayerManager : public engine::Behaviour {
    BR_COMPONENT(PlayerManager)
public:
    engine::Ref<engine::SceneObject> playerFlag;  // the flag model on the car
    bool gotFlag = false;                         // the player carries the flag

    void RemapRefs(engine::RefRemap& remap) override { remap(playerFlag); }
};

}  // namespace Trelvik
