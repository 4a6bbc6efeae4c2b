#pragma once
// MeshCollider: a shape from a mesh, in the object's own frame.
// - convex: the convex hull of the points; can move with a body.
// - not convex: the triangles themselves (a road, a barrier line). Triangle meshes never move: on a body they are
//   replaced by their hull, with a warning. Internal edges between neighbouring triangles are smoothed out so a car
//   at speed doesn't bump over the seams of the road.
// Bad mesh data (an index past the vertices, a count not a multiple of three, non-finite numbers) makes no shape
// and logs one error naming the object.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
    BR_COMPONENT(MeshCollider)
public:
    bool convex() const { return convex_; }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    // A convex hull around these points.
    void SetConvexPoints(std::vector<Vector3> points);
    // A static triangle mesh: three indices into vertices per triangle, counter-clockwise seen from the side the
    // surface faces.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);

    std::unique_ptr<ColliderShape> BuildShape(const Vector3& scale, bool onBody) const override;

private:
    bool ValidateTriangles(std::string& problem) const;

    bool convex_ = false;
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
