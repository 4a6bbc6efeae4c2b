#pragma once
// Brakezone: a trigger volume before a sharp corner that tells computer drivers how fast to take it.
#include "engine/core/Component.h"

namespace Trelvik {

class Brakezone final : public engine::Behaviour {
    BR_COMPONENT(Brakezone)
public:
    // Speed limit inside the volume in miles per hour (a computer driver of a km/h vehicle converts it).
    float targetSpeed = 50.0f;
};

}  // namespace Trelvik
