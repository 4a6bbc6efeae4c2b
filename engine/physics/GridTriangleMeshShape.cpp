#include "engine/physics/GridTriangleMeshShape.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <array>
#include <cstring>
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

    // One number per distinct corner position (an open-addressed table of vertex ids, keyed by position bits).
    std::vector<uint32_t> cornerOf(vertices.size());
    uint32_t corners = 0;
    {
        size_t size = 16;
        while (size < vertices.size() * 2) size *= 2;
        std::vector<uint32_t> slots(size, UINT32_MAX);  // a vertex with the slot's position
        std::vector<PointKey> keys(vertices.size());
        const PointHash hash;
        for (size_t v = 0; v < vertices.size(); ++v) {
            keys[v] = KeyOf(vertices[v]);
            for (size_t s = hash(keys[v]) & (size - 1);; s = (s + 1) & (size - 1)) {
                if (slots[s] == UINT32_MAX) {
                    slots[s] = static_cast<uint32_t>(v);
                    cornerOf[v] = corners++;
                    break;
                }
                if (keys[slots[s]] == keys[v]) {
                    cornerOf[v] = cornerOf[slots[s]];
                    break;
                }
            }
        }
    }
    // Each triangle's distinct corners (a triangle with two corners at one point has two).
    const auto distinctCorners = [&](size_t t, uint32_t(&out)[3]) {
        int n = 0;
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t c = cornerOf[static_cast<size_t>(indices[3 * t + k])];
            if (std::find(out, out + n, c) == out + n) out[n++] = c;
        }
        return n;
    };
    // The triangles at each corner, in index order: at[atStart[c] .. atStart[c + 1]).
    std::vector<uint32_t> atStart(corners + 1, 0), at;
    for (size_t t = 0; t < count; ++t) {
        uint32_t c[3];
        const int n = distinctCorners(t, c);
        for (int k = 0; k < n; ++k) ++atStart[c[k] + 1];
    }
    for (size_t c = 0; c < corners; ++c) atStart[c + 1] += atStart[c];
    at.resize(atStart[corners]);
    {
        std::vector<uint32_t> fill(atStart.begin(), atStart.end() - 1);
        for (size_t t = 0; t < count; ++t) {
            uint32_t c[3];
            const int n = distinctCorners(t, c);
            for (int k = 0; k < n; ++k) at[fill[c[k]]++] = static_cast<uint32_t>(t);
        }
    }
    // A triangle's neighbours are the others met at two (or three) of its corners: a merge of its corners'
    // lists, which are in index order, so the neighbours come out in index order too.
    pass.starts.assign(count + 1, 0);
    pass.neighbours.reserve(count * 3);
    for (size_t t = 0; t < count; ++t) {
        uint32_t c[3];
        const int n = distinctCorners(t, c);
        const uint32_t* head[3];
        const uint32_t* end[3];
        for (int k = 0; k < n; ++k) {
            head[k] = at.data() + atStart[c[k]];
            end[k] = at.data() + atStart[c[k] + 1];
        }
        for (;;) {
            uint32_t next = UINT32_MAX;
            for (int k = 0; k < n; ++k)
                if (head[k] != end[k]) next = std::min(next, *head[k]);
            if (next == UINT32_MAX) break;
            int met = 0;
            for (int k = 0; k < n; ++k)
                if (head[k] != end[k] && *head[k] == next) {
                    ++met;
                    ++head[k];
                }
            if (met >= 2 && next != t) pass.neighbours.push_back(next);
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
