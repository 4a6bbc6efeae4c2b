#include "game/race/WaypointCircuit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec.h"
#include "game/race/TransformNameComparer.h"

namespace Trelvik {

using engine::Vector3;

WaypointCircuit::WaypointCircuit() {
    waypointList.circuit = this;
}

WaypointCircuit::WaypointCircuit(const WaypointCircuit& other)
    : engine::Behaviour(other),
      waypointList(other.waypointList),
      distances(other.distances),
      numPoints(other.numPoints),
      points(other.points),
      Length(other.Length),
      p0n(other.p0n),
      p1n(other.p1n),
      p2n(other.p2n),
      p3n(other.p3n),
      i(other.i),
      P0(other.P0),
      P1(other.P1),
      P2(other.P2),
      P3(other.P3),
      showPath(other.showPath),
      pathSmoothness(other.pathSmoothness),
      pathColor(other.pathColor),
      searchDistances_(other.searchDistances_) {
    waypointList.circuit = this;
}

void WaypointCircuit::Awake() {
    const auto& authored = waypointList.items;
    if (authored.size() >= 2) {
        CachePositionsAndDistances();
    } else {
        engine::Log::Warning("Route \"" + gameObject().name() +
                             "\" has fewer than two waypoints; progress along it cannot be measured");
    }
    numPoints = static_cast<int>(authored.size());

    // From here on the list is the container's children in hierarchy order: the nodes racers pass in turn.
    waypointList.circuit = this;
    waypointList.items.clear();
    for (engine::Transform* child : transform().children()) waypointList.items.emplace_back(child);
}

void WaypointCircuit::RemapRefs(engine::RefRemap& remap) {
    remap(waypointList.circuit);
    remap(waypointList.items);
}

void WaypointCircuit::CachePositionsAndDistances() {
    const auto& nodes = waypointList.items;
    const size_t n = nodes.size();
    points.assign(n + 1, Vector3(0.0f));
    distances.assign(n + 1, 0.0f);
    float total = 0.0f;
    for (size_t k = 0; k <= n; ++k) {
        engine::Transform* a = nodes[k % n].get();
        engine::Transform* b = nodes[(k + 1) % n].get();
        // A node destroyed before the route woke leaves its entries at zero.
        if (!a || !b) continue;
        Vector3 pa = a->position();
        points[k] = pa;
        distances[k] = total;
        total += engine::Vec::Distance(pa, b->position());
    }
    searchDistances_.resize(n + 1);
    float runningMax = 0.0f;
    for (size_t k = 0; k <= n; ++k) {
        runningMax = std::max(runningMax, distances[k]);
        searchDistances_[k] = runningMax;
    }
}

int WaypointCircuit::FindSegmentEnd(float d) const {
    auto it = std::lower_bound(searchDistances_.begin(), searchDistances_.end(), d);
    if (it == searchDistances_.end()) --it;  // only when Length was set past the table by hand
    return static_cast<int>(it - searchDistances_.begin());
}

Vector3 WaypointCircuit::GetRoutePosition(float dist) {
    // Without a table (fewer than two nodes) there is no curve to follow.
    if (distances.empty() || numPoints < 2) return Vector3(0.0f);
    const int n = numPoints;
    if (Length == 0.0f) Length = distances[n];

    // A loop of zero length (every node in one spot) has only the one place to be; a non-finite distance
    // is a caller's fault and reads as the start rather than poisoning the tracker.
    float d = 0.0f;
    if (Length > 0.0f && std::isfinite(dist)) d = engine::Mathf::Repeat(dist, Length);

    // k lies in 0 .. n, so each neighbour index is at most one loop away: wrapping by a compare is enough
    // (and cheaper than four divisions on every look-up).
    const int k = FindSegmentEnd(d);
    auto wrap = [n](int index) { return index < 0 ? index + n : (index >= n ? index - n : index); };
    p1n = wrap(k - 1);
    p2n = wrap(k);
    p0n = wrap(k - 2);
    p3n = wrap(k + 1);

    const float from = distances[p1n];
    const float to = distances[k];
    i = from == to ? 0.0f : engine::Mathf::Clamp01((d - from) / (to - from));

    P0 = points[p0n];
    P1 = points[p1n];
    P2 = points[p2n];
    P3 = points[p3n];
    return CatmullRom(P0, P1, P2, P3, i);
}

RoutePoint WaypointCircuit::GetRoutePoint(float dist) {
    Vector3 p = GetRoutePosition(dist);
    Vector3 q = GetRoutePosition(dist + 0.1f);
    Vector3 delta = q - p;
    Vector3 direction = engine::Vec::Magnitude(delta) > 0.00001f ? engine::Vec::Normalized(delta) : Vector3(0.0f);
    return RoutePoint(p, direction);
}

Vector3 WaypointCircuit::CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                    float i) {
    // Uniform Catmull–Rom: passes through p1 at i = 0 and p2 at i = 1. The ends are returned as they are so a
    // racer asking for a node's own distance lands on the node to the last bit, whatever rounding would do.
    if (i == 0.0f) return p1;
    if (i == 1.0f) return p2;
    const float i2 = i * i;
    const float i3 = i2 * i;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * i + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * i2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * i3);
}

void WaypointCircuit::AddWaypointsFromChildren() {
    waypointList.circuit = this;
    waypointList.items.clear();
    for (engine::Transform* child : transform().children()) waypointList.items.emplace_back(child);
    std::stable_sort(waypointList.items.begin(), waypointList.items.end(), TransformNameComparer());
}

}  // namespace Trelvik
