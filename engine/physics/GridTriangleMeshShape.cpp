#include "engine/physics/GridTriangleMeshShape.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {
// A corner's position as its exact bits (minus zero taken as zero), so corners at the same point get one number.
struct PointKey {
    std::array<uint32_t, 3> bits;
    bool operator==(const PointKey&) const = default;
};
struct PointHash {
    size_t operator()(const PointKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t b : k.bits) h = (h ^ b) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};
PointKey KeyOf(const btVector3& v) {
    PointKey k;
    for (int i = 0; i < 3; ++i) {
        const float f = v[i] + 0.0f;
        std::memcpy(&k.bits[static_cast<size_t>(i)], &f, sizeof f);
    }
    return k;
}
}  // namespace

GridTriangleMeshShape::GridTriangleMeshShape(btStridingMeshInterface* mesh, const std::vector<btVector3>& vertices,
                                             const std::vector<int>& indices)
    : btBvhTriangleMeshShape(mesh, true, false), sweepShape_(*this) {
    grid_.Build(vertices, indices);
}

GridTriangleMeshShape::SweepShape::SweepShape(const GridTriangleMeshShape& mesh) : mesh_(mesh) {
    m_shapeType = CUSTOM_CONCAVE_SHAPE_TYPE;
}

void GridTriangleMeshShape::SweepShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                                            const btVector3& aabbMax) const {
    // Bullet asks for the triangles within the swept box; a triangle a hair outside it can still be reported
    // touching at the end of the sweep (the cast stops short of contact by a millimetre), and the tree handed
    // those over too (its boxes are rounded outwards).
    const btVector3 pad(0.01f, 0.01f, 0.01f);
    mesh_.processAllTriangles(callback, aabbMin - pad, aabbMax + pad);
}

void GridTriangleMeshShape::SweepShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    mesh_.getAabb(t, aabbMin, aabbMax);
}

const btVector3& GridTriangleMeshShape::SweepShape::getLocalScaling() const {
    return mesh_.getLocalScaling();
}

void GridTriangleMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                                const btVector3& aabbMax) const {
    if (edgePass_) {
        AnswerEdgeQuery(*edgePass_, callback, aabbMin, aabbMax);
        return;
    }
    grid_.ForEachInBox(aabbMin, aabbMax,
                       [callback](const btVector3& a, const btVector3& b, const btVector3& c, int index) {
                           btVector3 triangle[3] = {a, b, c};
                           callback->processTriangle(triangle, 0, index);
                       });
}

}  // namespace engine

namespace engine {

void GridTriangleMeshShape::GenerateInternalEdgeInfo(btTriangleInfoMap* map, const std::vector<btVector3>& vertices,
                                                     const std::vector<int>& indices) {
    EdgePass pass;
    pass.vertices = &vertices;
    pass.indices = &indices;
    const size_t count = indices.size() / 3;

    // One number per distinct corner position.
    std::unordered_map<PointKey, uint32_t, PointHash> corners;
    corners.reserve(vertices.size());
    std::vector<uint32_t> cornerOf(vertices.size());
    for (size_t v = 0; v < vertices.size(); ++v)
        cornerOf[v] = corners.try_emplace(KeyOf(vertices[v]), static_cast<uint32_t>(corners.size())).first->second;
    // The triangles at each corner (counted, then filled in), from which each triangle's neighbours are the
    // triangles met at two of its corners.
    std::vector<uint32_t> atStart(corners.size() + 1, 0), at(count * 3);
    const auto cornerOfTriangle = [&](size_t t, size_t k) { return cornerOf[static_cast<size_t>(indices[3 * t + k])]; };
    for (size_t t = 0; t < count; ++t)
        for (size_t k = 0; k < 3; ++k) ++atStart[cornerOfTriangle(t, k) + 1];
    for (size_t c = 0; c < corners.size(); ++c) atStart[c + 1] += atStart[c];
    {
        std::vector<uint32_t> fill(atStart.begin(), atStart.end() - 1);
        for (size_t t = 0; t < count; ++t)
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t c = cornerOfTriangle(t, k);
                // A triangle with two corners at one point is listed there once.
                if (k > 0 && cornerOfTriangle(t, 0) == c) continue;
                if (k > 1 && cornerOfTriangle(t, 1) == c) continue;
                at[fill[c]++] = static_cast<uint32_t>(t);
            }
        for (size_t c = 0; c < corners.size(); ++c)
            std::fill(at.begin() + fill[c], at.begin() + atStart[c + 1], UINT32_MAX);
    }
    pass.starts.assign(count + 1, 0);
    pass.neighbours.reserve(count * 3);
    std::vector<uint32_t> met;
    for (size_t t = 0; t < count; ++t) {
        met.clear();
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t c = cornerOfTriangle(t, k);
            if ((k > 0 && cornerOfTriangle(t, 0) == c) || (k > 1 && cornerOfTriangle(t, 1) == c)) continue;
            for (uint32_t e = atStart[c]; e < atStart[c + 1]; ++e)
                if (at[e] != t && at[e] != UINT32_MAX) met.push_back(at[e]);
        }
        // A triangle met at two (or three) corners shares an edge with this one.
        std::sort(met.begin(), met.end());
        for (size_t i = 0; i + 1 < met.size();) {
            size_t j = i;
            while (j < met.size() && met[j] == met[i]) ++j;
            if (j - i >= 2) pass.neighbours.push_back(met[i]);
            i = j;
        }
        pass.starts[t + 1] = static_cast<uint32_t>(pass.neighbours.size());
    }

    edgePass_ = &pass;
    btGenerateInternalEdgeInfo(this, map);
    edgePass_ = nullptr;
}

void GridTriangleMeshShape::Corners(const EdgePass& pass, size_t triangle, btVector3 (&out)[3]) const {
    for (size_t k = 0; k < 3; ++k) out[k] = (*pass.vertices)[static_cast<size_t>((*pass.indices)[3 * triangle + k])];
}

void GridTriangleMeshShape::AnswerEdgeQuery(EdgePass& pass, btTriangleCallback* callback, const btVector3& aabbMin,
                                            const btVector3& aabbMax) const {
    const size_t t = pass.next++;
    btVector3 corners[3];
    bool ownBox = t + 1 < pass.starts.size();
    if (ownBox) {
        Corners(pass, t, corners);
        btVector3 lo = corners[0], hi = corners[0];
        for (const btVector3& c : corners) {
            lo.setMin(c);
            hi.setMax(c);
        }
        ownBox = lo == aabbMin && hi == aabbMax;
    }
    if (!ownBox) {
        // Not the query the pass was expected to make: answer it in full.
        grid_.ForEachInBox(aabbMin, aabbMax,
                           [callback](const btVector3& a, const btVector3& b, const btVector3& c, int index) {
                               btVector3 triangle[3] = {a, b, c};
                               callback->processTriangle(triangle, 0, index);
                           });
        return;
    }
    for (uint32_t k = pass.starts[t]; k < pass.starts[t + 1]; ++k) {
        const uint32_t n = pass.neighbours[k];
        Corners(pass, n, corners);
        callback->processTriangle(corners, 0, static_cast<int>(n));
    }
}

}  // namespace engine
