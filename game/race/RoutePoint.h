#pragma once
// RoutePoint: a place on the route spline and the heading of the route there.
#include "engine/core/MathTypes.h"

namespace Trelvik {

struct RoutePoint {
    engine::Vector3 position{0.0f};
    // Unit length, or zero where the route has no heading (all nodes in one spot).
    engine::Vector3 direction{0.0f};

    RoutePoint() = default;
    RoutePoint(const engine::Vector3& position, const engine::Vector3& direction)
        : position(position), direction(direction) {}
};

}  // namespace Trelvik
