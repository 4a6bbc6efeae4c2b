#pragma once
// RotateWheels: a decoration that spins its object about its own x axis, like a wheel rolling at speed.
#include "engine/core/Component.h"

namespace Trelvik {

class RotateWheels : public engine::Behaviour {
    BR_COMPONENT(RotateWheels)
public:
    static constexpr float kDegreesPerSecond = 1300.0f;

    void Update() override;
};

}  // namespace Trelvik
