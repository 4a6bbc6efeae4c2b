#pragma once
// WaypointList: the ordered nodes of a route, held by the route's WaypointCircuit.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class WaypointCircuit;

class WaypointList {
public:
    engine::Ref<WaypointCircuit> circuit;
    std::vector<engine::Ref<engine::Transform>> items;

    const std::vector<engine::Ref<engine::Transform>>& Waypoints() const { return items; }
};

}  // namespace Trelvik
