#pragma once
// GrayscaleEffect: on a camera's object, turns that camera's picture grey (the knocked-out look). Enabled or
// disabled like any component; intensity blends from full colour (0) to fully grey (1).
#include "engine/core/Component.h"

namespace engine {

class GrayscaleEffect final : public Component {
    BR_COMPONENT(GrayscaleEffect)
public:
    float intensity = 1.0f;
};

}  // namespace engine
