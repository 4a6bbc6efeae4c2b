/*
 * Stores either a point cloud or an indexed triangle list, and turns it into a Bullet shape on
 * request. The setters replace the stored data unchecked and mark the collider changed; BuildShape
 * does the checking, logs what is wrong and returns null. It scales the vertices into a
 * ColliderShape, then builds a hull from them or a grid mesh that goes on reading them.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/GridTriangleMeshShape.h"

namespace engine {
namespace {
// Volume of the axis-aligned box around the points. Each side counts as at least 0.005, so a flat
// 2 by 1 sheet gives 0.01 and not zero.
float BoxVolume(const std::vector<btVector3>& points) {
    if (points.empty()) return 0;
    btVector3 lo = points.front(), hi = points.front();
    for (const btVector3& p : points) {
        lo.setMin(p);
        hi.setMax(p);
    }
    const btVector3 d = hi - lo;
    return std::max(d.x(), 0.005f) * std::max(d.y(), 0.005f) * std::max(d.z(), 0.005f);
}
}  // namespace

void MeshCollider::SetConvexPoints(std::vector<Vector3> points) {
    convex_ = true;
    vertices_ = std::move(points);
    // Triangles left from an earlier SetTriangles would index points that are gone.
    indices_.clear();
    MarkChanged();
}

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    convex_ = false;
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    MarkChanged();
}

// Stops at the first fault and describes it in `problem`, which stays untouched on success.
bool MeshCollider::ValidateTriangles(std::string& problem) const {
    if (indices_.empty()) {
        problem = "has no triangles";
        return false;
    }
    if (indices_.size() % 3 != 0) {
        problem = std::to_string(indices_.size()) + " indices are not a whole number of triangles";
        return false;
    }
    for (size_t i = 0; i < indices_.size(); ++i) {
        const int index = indices_[i];
        if (index < 0 || static_cast<size_t>(index) >= vertices_.size()) {
            // Three indices per triangle: position 7 is reported as triangle 2, counting from 0.
            problem = "index " + std::to_string(index) + " of triangle " + std::to_string(i / 3) + " is outside the " +
                      std::to_string(vertices_.size()) + " vertices";
            return false;
        }
    }
    return true;
}

std::unique_ptr<ColliderShape> MeshCollider::BuildShape(const Vector3& scale, bool onBody) const {
    const std::string who = "MeshCollider '" + gameObject().name() + "': ";
    for (size_t i = 0; i < vertices_.size(); ++i) {
        // Tests the scaled vertex, so a product that overflows is caught too.
        if (!IsFinite(vertices_[i] * scale)) {
            Log::Error(who + "vertex " + std::to_string(i) + " is not a finite number; no shape made");
            return nullptr;
        }
    }
    if (vertices_.empty()) {
        Log::Error(who + "has no points; no shape made");
        return nullptr;
    }
    auto s = std::make_unique<ColliderShape>();
    s->offset = ToBt(center() * scale);
    s->meshVertices.reserve(vertices_.size());
    for (const Vector3& v : vertices_) s->meshVertices.push_back(ToBt(v * scale));

    bool hull = convex_;
    if (!convex_ && onBody) {
        Log::Warning(who + "a triangle mesh can't move with a body; using its convex hull");
        hull = true;
    }
    if (hull) {
        auto shape = std::make_unique<btConvexHullShape>(s->meshVertices.front().m_floats,
                                                         static_cast<int>(s->meshVertices.size()), sizeof(btVector3));
        shape->optimizeConvexHull();
        s->shape = std::move(shape);
        // An estimate, half the bounding box: points spanning 2 by 1 by 4 give 4.
        s->volume = BoxVolume(s->meshVertices) * 0.5f;
        // Bullet's hull keeps its own copy of the points, so these can go.
        s->meshVertices.clear();
        return s;
    }

    std::string problem;
    // Must pass before the code below, which takes the first index and looks up vertices without
    // checking. The hull path skips it, as it uses no indices.
    if (!ValidateTriangles(problem)) {
        Log::Error(who + problem + "; no shape made");
        return nullptr;
    }
    // Bullet's vertex array keeps raw pointers into both arrays, so neither may be resized from
    // here on.
    s->meshIndices = indices_;
    s->meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(s->meshIndices.size() / 3), s->meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(s->meshVertices.size()), s->meshVertices.front().m_floats,
        static_cast<int>(sizeof(btVector3)));
    // The bounds of the triangles' corners, given to Bullet up front: its triangle-mesh shape would otherwise find
    // them with six passes over every triangle (the farthest corner along each axis, both ways), to these same values.
    btVector3 lo = s->meshVertices[static_cast<size_t>(s->meshIndices.front())], hi = lo;
    // Goes through the indices, so a vertex that no triangle uses does not widen the bounds.
    for (int index : s->meshIndices) {
        lo.setMin(s->meshVertices[static_cast<size_t>(index)]);
        hi.setMax(s->meshVertices[static_cast<size_t>(index)]);
    }
    // Unwidened: a concave shape's margin is 0 when Bullet measures it.
    s->meshInterface->setPremadeAabb(lo, hi);
    auto mesh = std::make_unique<GridTriangleMeshShape>(s->meshInterface.get(), s->meshVertices, s->meshIndices);
    auto edgeInfo = std::make_unique<EdgeInfoMap>();
    // Moving the owning pointer afterwards leaves the map at the same address, so the pointer
    // given here stays good.
    mesh->UseEdgeInfo(edgeInfo.get());
    s->triangleInfo = std::move(edgeInfo);
    s->shape = std::move(mesh);
    s->concave = true;
    s->volume = 0;
    return s;
}

}  // namespace engine
