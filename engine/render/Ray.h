#pragma once
// Ray: a start point and a unit direction, as cameras make them from screen points for ray casts.
#include "engine/core/Vec.h"

namespace engine {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalised here.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Vec::Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
