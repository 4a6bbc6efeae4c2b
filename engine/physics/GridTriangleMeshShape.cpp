#include "engine/physics/GridTriangleMeshShape.h"

#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/physics/PairDispatcher.h"

namespace engine {
namespace {
// A corner's position as its exact bits (minus zero taken as zero), so corners at the same point compare equal.
using PointKey = std::array<uint32_t, 3>;
PointKey KeyOf(const btVector3& v) {
    PointKey k;
    for (int i = 0; i < 3; ++i) {
        const float f = v[i] + 0.0f;
        std::memcpy(&k[static_cast<size_t>(i)], &f, sizeof f);
    }
    return k;
}

// Which triangles a swept sphere can come near. Bullet's cast stops when the sphere comes within a millimetre of
// the triangle grown by the mesh's margin; the 5 cm (and a little for rounding at large coordinates) is room far
// beyond its distance errors. A triangle whose plane both ends of the sweep lie beyond, on one side, is out of
// reach all the way.
class Reach {
public:
    Reach(const GridTriangleMeshShape::SweptSphere& sphere, float margin) : a_(sphere.from), b_(sphere.to) {
        const float scale = std::max({std::fabs(a_.x()), std::fabs(a_.y()), std::fabs(a_.z()), std::fabs(b_.x()),
                                      std::fabs(b_.y()), std::fabs(b_.z())});
        const float clear = sphere.radius + margin + 0.05f + 1e-5f * scale;
        clear2_ = clear * clear;
    }
    bool Near(const btVector3& v0, const btVector3& v1, const btVector3& v2) const {
        const btVector3 n = (v1 - v0).cross(v2 - v0);
        const float sa = n.dot(a_ - v0), sb = n.dot(b_ - v0);
        return !(sa * sb > 0 && std::min(sa * sa, sb * sb) > clear2_ * n.length2());
    }

private:
    const btVector3& a_;
    const btVector3& b_;
    float clear2_;
};
}  // namespace

void EdgeInfoMap::Reserve(int triangles) {
    int capacity = 16;
    while (capacity < triangles) capacity *= 2;
    m_valueArray.reserve(capacity);
    m_keyArray.reserve(capacity);
    growTables(btHashInt(0));
}

GridTriangleMeshShape::GridTriangleMeshShape(btStridingMeshInterface* mesh, const std::vector<btVector3>& vertices,
                                             const std::vector<int>& indices)
    : btBvhTriangleMeshShape(mesh, true, false), vertices_(vertices), indices_(indices), sweepShape_(*this) {
    grid_.Build(vertices, indices);
}

GridTriangleMeshShape::~GridTriangleMeshShape() = default;

bool GridTriangleMeshShape::ContactBox(const btConvexTriangleCallback& convex, const btVector3& aabbMin,
                                       const btVector3& aabbMax, btTransform& pose, btVector3& core,
                                       float& margin) const {
    const btPersistentManifold* manifold = convex.m_manifoldPtr;
    if (!manifold) return false;
    const btCollisionObject* mesh = manifold->getBody0();
    const btCollisionObject* body = manifold->getBody1();
    if (mesh->getCollisionShape() != this) std::swap(mesh, body);
    if (mesh->getCollisionShape() != this) return false;
    const btCollisionShape* shape = body->getCollisionShape();
    const btTransform toMesh = mesh->getWorldTransform().inverse();
    const btVector3 extra(getMargin(), getMargin(), getMargin());
    // The box whose bounds Bullet asked with, worked out as Bullet works them out: found only if exactly one fits.
    int found = 0;
    auto consider = [&](const btCollisionShape* part, const btTransform& world) {
        if (part->getShapeType() != BOX_SHAPE_PROXYTYPE) return;
        const btTransform inMesh = toMesh * world;
        btVector3 lo, hi;
        part->getAabb(inMesh, lo, hi);
        lo -= extra;
        hi += extra;
        if (std::memcmp(&lo, &aabbMin, 3 * sizeof(float)) != 0 || std::memcmp(&hi, &aabbMax, 3 * sizeof(float)) != 0)
            return;
        ++found;
        pose = inMesh;
        core = static_cast<const btBoxShape*>(part)->getHalfExtentsWithoutMargin();
        margin = part->getMargin();
    };
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            consider(compound->getChildShape(i), body->getWorldTransform() * compound->getChildTransform(i));
    } else {
        consider(shape, body->getWorldTransform());
    }
    return found == 1;
}

void GridTriangleMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                                const btVector3& aabbMax) const {
    btTransform pose;
    btVector3 core;
    float boxMargin = 0;
    if (typeid(*callback) == typeid(btConvexTriangleCallback) &&
        ContactBox(static_cast<const btConvexTriangleCallback&>(*callback), aabbMin, aabbMax, pose, core, boxMargin)) {
        // Contacts of a car's box with the mesh. Bullet asks for the triangles within the box's bounds grown by
        // the margins, and for each runs its closest-point test, which reports a point only when the box and the
        // triangle, each grown by its margin, come nearer than the two margins and the manifold's breaking
        // distance: when the bare box and triangle are nearer than twice the margins and that distance. A triangle
        // clear of the bare box grown by those and 5 cm more (far beyond the test's distance errors) can add
        // nothing, so it is not handed over: the test would cost thousands of instructions to find it too far.
        const float breaking =
            static_cast<const btConvexTriangleCallback&>(*callback).m_manifoldPtr->getContactBreakingThreshold();
        const float grow = ContactReach(boxMargin, breaking);
        if (std::isfinite(grow)) {
            const btVector3 reach = core + btVector3(grow, grow, grow);
            grid_.ForEachInBox(aabbMin, aabbMax,
                               [&](const btVector3& a, const btVector3& b, const btVector3& c, int index) {
                                   btVector3 triangle[3] = {a, b, c};
                                   if (!PairDispatcher::BoxMeetsTriangle(pose, reach, triangle)) return;
                                   callback->processTriangle(triangle, 0, index);
                               });
            return;
        }
    }
    grid_.ForEachInBox(aabbMin, aabbMax,
                       [callback](const btVector3& a, const btVector3& b, const btVector3& c, int index) {
                           btVector3 triangle[3] = {a, b, c};
                           callback->processTriangle(triangle, 0, index);
                       });
}

void GridTriangleMeshShape::Corners(size_t triangle, btVector3 (&out)[3]) const {
    for (size_t k = 0; k < 3; ++k) out[k] = vertices_[static_cast<size_t>(indices_[3 * triangle + k])];
}

// ---- sweeps ----------------------------------------------------------------------------------------------

GridTriangleMeshShape::SweepShape::SweepShape(const GridTriangleMeshShape& mesh, const SweptSphere* sphere)
    : mesh_(mesh), sphere_(sphere) {
    m_shapeType = CUSTOM_CONCAVE_SHAPE_TYPE;
}

void GridTriangleMeshShape::SweepShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                                            const btVector3& aabbMax) const {
    // Bullet asks for the triangles within the swept box; a triangle a hair outside it can still be reported
    // touching at the end of the sweep (the cast stops short of contact by a millimetre), and the tree handed
    // those over too (its boxes are rounded outwards).
    const btVector3 pad(0.01f, 0.01f, 0.01f);
    if (!sphere_) {
        mesh_.processAllTriangles(callback, aabbMin - pad, aabbMax + pad);
        return;
    }
    const Reach reach(*sphere_, getMargin());
    mesh_.grid().ForEachInBox(aabbMin - pad, aabbMax + pad,
                              [&](const btVector3& v0, const btVector3& v1, const btVector3& v2, int index) {
                                  if (!reach.Near(v0, v1, v2)) return;
                                  btVector3 triangle[3] = {v0, v1, v2};
                                  callback->processTriangle(triangle, 0, index);
                              });
}

bool GridTriangleMeshShape::InReach(const SweptSphere& sphere, const btVector3& lo, const btVector3& hi) const {
    const Reach reach(sphere, getMargin());
    return grid_.AnyInBox(lo, hi, [&](const btVector3& v0, const btVector3& v1, const btVector3& v2, int) {
        return reach.Near(v0, v1, v2);
    });
}

void GridTriangleMeshShape::SweepShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    mesh_.getAabb(t, aabbMin, aabbMax);
}

const btVector3& GridTriangleMeshShape::SweepShape::getLocalScaling() const {
    return mesh_.getLocalScaling();
}

// ---- internal-edge data ----------------------------------------------------------------------------------

GridTriangleMeshShape::EdgeProbe::EdgeProbe(btStridingMeshInterface* mesh, const GridTriangleMeshShape& owner)
    : btBvhTriangleMeshShape(mesh, true, false), owner_(owner) {}

void GridTriangleMeshShape::EdgeProbe::processAllTriangles(btTriangleCallback* callback, const btVector3&,
                                                           const btVector3&) const {
    // The probed triangle is triangle 0 of part 0 to Bullet's pass; its neighbours come as part 1, so none is
    // ever taken for the triangle itself.
    for (int n : owner_.neighbours_) {
        btVector3 corners[3];
        owner_.Corners(static_cast<size_t>(n), corners);
        callback->processTriangle(corners, 1, n);
    }
}

void GridTriangleMeshShape::UseEdgeInfo(EdgeInfoMap* map) {
    const size_t count = indices_.size() / 3;
    edgeInfo_ = map;
    map->Reserve(static_cast<int>(count));
    setTriangleInfoMap(map);
    edgeMade_.assign(count, 0);
    neighbours_.reserve(32);
    if (count == 0) return;
    probeMesh_ = std::make_unique<btTriangleIndexVertexArray>(
        1, const_cast<int*>(indices_.data()), static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices_.size()),
        const_cast<btScalar*>(vertices_.front().m_floats), static_cast<int>(sizeof(btVector3)));
    probe_ = std::make_unique<EdgeProbe>(probeMesh_.get(), *this);
    // Room for the one entry a probe makes.
    probeInfo_.insert(btHashInt(0), btTriangleInfo());
    probeInfo_.remove(btHashInt(0));
}

void GridTriangleMeshShape::EnsureEdgeInfo(int triangle) const {
    if (!edgeInfo_ || triangle < 0 || static_cast<size_t>(triangle) >= edgeMade_.size()) return;
    const size_t t = static_cast<size_t>(triangle);
    if (edgeMade_[t]) return;
    edgeMade_[t] = 1;

    // The triangles that share two of this one's corners (by position), found in the grid's columns under it.
    btVector3 corners[3];
    Corners(t, corners);
    PointKey keys[3];
    int distinct = 0;
    for (const btVector3& c : corners) {
        const PointKey k = KeyOf(c);
        if (std::find(keys, keys + distinct, k) == keys + distinct) keys[distinct++] = k;
    }
    btVector3 lo = corners[0], hi = corners[0];
    for (const btVector3& c : corners) {
        lo.setMin(c);
        hi.setMax(c);
    }
    neighbours_.clear();
    grid_.ForEachInColumns(lo, hi, [&](const btVector3& a, const btVector3& b, const btVector3& c, int index) {
        if (index == triangle) return;
        const PointKey other[3] = {KeyOf(a), KeyOf(b), KeyOf(c)};
        int shared = 0;
        for (int k = 0; k < distinct; ++k)
            if (std::find(other, other + 3, keys[k]) != other + 3) ++shared;
        // A wide triangle lies in many of the columns: each neighbour is kept once.
        if (shared >= 2 && std::find(neighbours_.begin(), neighbours_.end(), index) == neighbours_.end())
            neighbours_.push_back(index);
    });
    if (neighbours_.empty()) return;  // no shared edge: Bullet's pass makes no entry either
    std::sort(neighbours_.begin(), neighbours_.end());

    // Bullet's pass over a mesh of just this triangle, into a map of its own, then the entry moved over.
    btIndexedMesh& one = probeMesh_->getIndexedMeshArray()[0];
    one.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data() + 3 * t);
    probe_->setTriangleInfoMap(nullptr);
    btGenerateInternalEdgeInfo(probe_.get(), &probeInfo_);
    if (const btTriangleInfo* info = probeInfo_.find(btHashInt(0))) {
        edgeInfo_->insert(btHashInt(triangle), *info);
        probeInfo_.remove(btHashInt(0));
    }
}

}  // namespace engine
