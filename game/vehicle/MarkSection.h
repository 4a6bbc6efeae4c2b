#pragma once
// MarkSection: one point of a skid strip on the ground — its centre, the ground normal there, its two edge points
// and how dark it is. Sections of one strip are chained through LastIndex, the ring slot of the section before.
#include <cstdint>

#include "engine/core/MathTypes.h"

namespace Trelvik {

struct MarkSection {
    engine::Vector3 Pos{0.0f, 0.0f, 0.0f};
    engine::Vector3 Normal{0.0f, 0.0f, 0.0f};
    engine::Vector4 Tangent{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 Posl{0.0f, 0.0f, 0.0f};
    engine::Vector3 Posr{0.0f, 0.0f, 0.0f};
    uint8_t Intensity = 0;  // opacity, 0 .. 255
    int LastIndex = -1;     // -1: the first section of its strip
};

}  // namespace Trelvik
