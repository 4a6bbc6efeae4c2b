#pragma once
// Internal to engine/physics (includes Bullet): a static triangle mesh (a track's road, ground or barriers) that
// hands Bullet's contact generation the triangles near a body from a grid of columns instead of its tree. Every
// step each car's boxes ask each track mesh for the triangles under them; on a mesh of tens of thousands of
// triangles the tree walk cost far more than the handful of triangles it found. The world's ray casts use the same
// grid; sweeps that Bullet casts against the shape itself still use the tree.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/StaticRayGrid.h"

namespace engine {

class GridTriangleMeshShape final : public btBvhTriangleMeshShape {
public:
    // `vertices` and `indices` are the arrays `mesh` reads (already scaled).
    GridTriangleMeshShape(btStridingMeshInterface* mesh, const std::vector<btVector3>& vertices,
                          const std::vector<int>& indices);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    // The triangles in the shape's own frame, for ray casts.
    const StaticRayGrid& grid() const { return grid_; }

private:
    StaticRayGrid grid_;
};

}  // namespace engine
