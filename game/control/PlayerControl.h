#pragma once
// PlayerControl: the player's driver. It reads the keyboard, gamepad and on-screen controls and writes the
// driver inputs of the vehicle's Car_Controller.
#include "engine/core/Component.h"

namespace Trelvik {

class PlayerControl : public engine::Behaviour {
    BR_COMPONENT(PlayerControl)
public:
};

}  // namespace Trelvik
