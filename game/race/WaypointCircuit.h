#pragma once
// WaypointCircuit: the closed route of a track, a Catmull–Rom curve through the route nodes that can be asked
// for a position and a heading at any distance travelled along it. The curve is captured from the authored
// node list when the component wakes; moving nodes afterwards does not bend it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Color.h"
#include "game/race/RoutePoint.h"
#include "game/race/WaypointList.h"

namespace Trelvik {

class WaypointCircuit : public engine::Behaviour {
    BR_COMPONENT(WaypointCircuit)
public:
    WaypointCircuit();
    WaypointCircuit(const WaypointCircuit& other);

    WaypointList waypointList;
    // Cumulative distance at each node, n + 1 entries: 0 first, the whole loop's length last.
    std::vector<float> distances;
    int numPoints = 0;
    // Node positions captured at creation, n + 1 entries: the last repeats the first.
    std::vector<engine::Vector3> points;
    float Length = 0.0f;

    // The last evaluation: control point indices, the parameter within the segment and the control points.
    int p0n = 0, p1n = 0, p2n = 0, p3n = 0;
    float i = 0.0f;
    engine::Vector3 P0{0.0f}, P1{0.0f}, P2{0.0f}, P3{0.0f};

    // Drawing the curve while laying out a track.
    bool showPath = true;
    float pathSmoothness = 100.0f;
    engine::Color pathColor{1.0f, 0.9215686f, 0.01568627f, 1.0f};

    const std::vector<engine::Ref<engine::Transform>>& Waypoints() const { return waypointList.Waypoints(); }

    void Awake() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Position and heading at dist along the loop; any distance works, it wraps round the loop.
    RoutePoint GetRoutePoint(float dist);
    engine::Vector3 GetRoutePosition(float dist);
    static engine::Vector3 CatmullRom(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                      const engine::Vector3& p3, float i);

    // Fills the node list from the container's direct children, sorted by name.
    void AddWaypointsFromChildren();

private:
    void CachePositionsAndDistances();
    // First index k with distances[k] >= d, found by a binary search.
    int FindSegmentEnd(float d) const;

    // Running maximum of distances: sorted even when a missing node left a zero in the table, so the binary
    // search lands on the same index as a scan from the start would.
    std::vector<float> searchDistances_;
};

}  // namespace Trelvik
