#pragma once
// Internal to engine/physics (includes Bullet): a static triangle mesh (a track's road, ground or barriers) that
// hands Bullet's contact generation the triangles near a body from a grid of columns instead of its tree. Every
// step each car's boxes ask each track mesh for the triangles under them; on a mesh of tens of thousands of
// triangles the tree walk cost far more than the handful of triangles it found. The world's ray casts and sweeps
// use the same grid, so Bullet's tree of the mesh is never built (on a long track that build was a large part of
// the time to the first frame, and of the memory the mesh takes).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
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
    // The same triangles as a plain concave shape, for sweeps: Bullet sweeps a shape of this class through its
    // tree, which this shape does not have, and any other concave shape through processAllTriangles (the grid).
    const btConcaveShape& sweepShape() const { return sweepShape_; }

    // Bullet's internal-edge data (btGenerateInternalEdgeInfo: the angle at each edge a triangle shares, so a
    // car sliding over a seam is not kicked up by the edge). Bullet's pass asks, triangle by triangle in index
    // order, for every triangle within that one's bounds and keeps those that share an edge with it; on a long
    // track's ground those box queries were most of the start-up. Here each of its queries is answered with
    // just the triangles that share two corners with the asking one (found once from the corners' positions),
    // so Bullet's own edge code sees what it would have kept and makes the same data.
    void GenerateInternalEdgeInfo(btTriangleInfoMap* map, const std::vector<btVector3>& vertices,
                                  const std::vector<int>& indices);

private:
    struct EdgePass {
        const std::vector<btVector3>* vertices;
        const std::vector<int>* indices;
        std::vector<uint32_t> starts;      // the neighbours of triangle t: neighbours[starts[t] .. starts[t + 1])
        std::vector<uint32_t> neighbours;  // in index order
        size_t next = 0;                   // the triangle whose query comes next
    };
    void AnswerEdgeQuery(EdgePass& pass, btTriangleCallback* callback, const btVector3& aabbMin,
                         const btVector3& aabbMax) const;
    void Corners(const EdgePass& pass, size_t triangle, btVector3 (&out)[3]) const;

    class SweepShape final : public btConcaveShape {
    public:
        explicit SweepShape(const GridTriangleMeshShape& mesh);
        void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                 const btVector3& aabbMax) const override;
        void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
        void setLocalScaling(const btVector3&) override {}
        const btVector3& getLocalScaling() const override;
        void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setValue(0, 0, 0); }
        btScalar getMargin() const override { return mesh_.getMargin(); }
        const char* getName() const override { return "GridTriangleMeshSweep"; }

    private:
        const GridTriangleMeshShape& mesh_;
    };

    StaticRayGrid grid_;
    SweepShape sweepShape_;
    mutable EdgePass* edgePass_ = nullptr;  // set only while GenerateInternalEdgeInfo runs
};

}  // namespace engine
