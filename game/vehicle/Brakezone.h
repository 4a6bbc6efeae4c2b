#pragma once
// Brakezone: a trigger volume before a sharp corner that tells computer drivers how fast to take it.
#include "engine/core/Component.h"

namespace Trelvik {

class Brakezone : public engine::Behaviour {
    BR_COMPONENT(Brakezone)
public:
    // Speed limit inside the volume, in the vehicles' display unit.
    float targetSpeed = 50.0f;
};

}  // namespace Trelvik
