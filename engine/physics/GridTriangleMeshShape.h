#pragma once
// Internal to engine/physics (includes Bullet): a static triangle mesh (a track's road, ground or barriers) that
// hands Bullet's contact generation the triangles near a body from a grid of columns instead of its tree. Every
// step each car's boxes ask each track mesh for the triangles under them; on a mesh of tens of thousands of
// triangles the tree walk cost far more than the handful of triangles it found. The world's ray casts and sweeps
// use the same grid, so Bullet's tree of the mesh is never built (on a long track that build was a large part of
// the time to the first frame, and of the memory the mesh takes).
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/StaticRayGrid.h"

class btConvexTriangleCallback;

namespace engine {

// Internal-edge data with room made up front for every triangle of a mesh, so that entries made during a race
// never allocate.
struct EdgeInfoMap final : btTriangleInfoMap {
    void Reserve(int triangles);
};

class GridTriangleMeshShape final : public btBvhTriangleMeshShape {
public:
    // `vertices` and `indices` are the arrays `mesh` reads (already scaled); they must outlive the shape.
    GridTriangleMeshShape(btStridingMeshInterface* mesh, const std::vector<btVector3>& vertices,
                          const std::vector<int>& indices);
    ~GridTriangleMeshShape() override;

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    // The triangles in the shape's own frame, for ray casts.
    const StaticRayGrid& grid() const { return grid_; }
    // The same triangles as a plain concave shape, for sweeps: Bullet sweeps a shape of this class through its
    // tree, which this shape does not have, and any other concave shape through processAllTriangles (the grid).
    const btConcaveShape& sweepShape() const { return sweepShape_; }

    // Bullet's internal-edge data (the angle at each edge a triangle shares, so a car sliding over a seam is not
    // kicked up by the edge), made triangle by triangle on the first contact with each: a race touches a small
    // part of a long track's ground, and making the data for the whole mesh was most of its start-up.
    // UseEdgeInfo hands Bullet `map` (empty, with room for every triangle); EnsureEdgeInfo makes one triangle's
    // entry, before Bullet smooths a contact with it. Each entry is made by Bullet's own edge pass (run for that
    // triangle alone, its neighbours handed over in index order), so it is the entry Bullet's pass over the
    // whole mesh makes: the triangles that share two corners with it, corners matched by position.
    void UseEdgeInfo(EdgeInfoMap* map);
    void EnsureEdgeInfo(int triangle) const;

    // How far beyond a box part's bare faces (margin `partMargin`, manifold breaking distance `breaking`) a triangle
    // can still give Bullet's closest-point test a contact, with 5 cm of room for the test's distance errors.
    float ContactReach(float partMargin, float breaking) const {
        return 2.0f * (partMargin + getMargin()) + breaking + 0.05f;
    }

    // A sphere's sweep from..to (in the mesh's own frame).
    struct SweptSphere {
        btVector3 from, to;
        float radius;
    };
    // Whether the sphere's sweep can come near a triangle within the box lo..hi (the mesh's frame): one that
    // SweepShape made with it would hand Bullet.
    bool InReach(const SweptSphere& sphere, const btVector3& lo, const btVector3& hi) const;
    // The mesh's triangles for Bullet's sweeps. Made with a sphere's sweep, it leaves out every triangle whose
    // plane the sphere stays clearly away from all the way (both ends on one side, farther than its radius and
    // the mesh's margin): Bullet's cast of that sphere against such a triangle never reports a hit, so the
    // sweep's result is the same, without the cast (each costs as much as a hundred ray tests).
    class SweepShape final : public btConcaveShape {
    public:
        explicit SweepShape(const GridTriangleMeshShape& mesh, const SweptSphere* sphere = nullptr);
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
        const SweptSphere* sphere_;
    };

private:
    // One triangle of the mesh as a mesh of its own, for running Bullet's edge pass on it alone: its query for
    // the triangles around it is answered with the neighbours found for it.
    class EdgeProbe final : public btBvhTriangleMeshShape {
    public:
        EdgeProbe(btStridingMeshInterface* mesh, const GridTriangleMeshShape& owner);
        void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                 const btVector3& aabbMax) const override;

    private:
        const GridTriangleMeshShape& owner_;
    };
    void Corners(size_t triangle, btVector3 (&out)[3]) const;
    // The box (its pose in the mesh's frame, its half extents without margin, and its margin) of the body part
    // whose contacts with the mesh `convex` is gathering, found by the bounds Bullet asked with; false when none
    // (or more than one) fits.
    bool ContactBox(const btConvexTriangleCallback& convex, const btVector3& aabbMin, const btVector3& aabbMax,
                    btTransform& pose, btVector3& core, float& margin) const;

    const std::vector<btVector3>& vertices_;
    const std::vector<int>& indices_;
    StaticRayGrid grid_;
    SweepShape sweepShape_;
    // Edge data: the map Bullet reads, which triangles have their entry, and the one-triangle pass's parts.
    EdgeInfoMap* edgeInfo_ = nullptr;
    mutable std::vector<uint8_t> edgeMade_;
    mutable std::vector<int> neighbours_;
    std::unique_ptr<btTriangleIndexVertexArray> probeMesh_;
    std::unique_ptr<EdgeProbe> probe_;
    mutable btTriangleInfoMap probeInfo_;
};

}  // namespace engine
