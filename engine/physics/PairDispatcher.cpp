#include "engine/physics/PairDispatcher.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/GridTriangleMeshShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr int kMaxBoxes = PairDispatcher::kMaxParts;

struct Box {
    btTransform pose;
    btVector3 half;
    int part;
};

// The boxes an object is made of: false when it has any other shape.
bool BoxesOf(const btCollisionObject& o, Box (&out)[kMaxBoxes], int& count) {
    const btCollisionShape* shape = o.getCollisionShape();
    count = 0;
    switch (shape->getShapeType()) {
        case EMPTY_SHAPE_PROXYTYPE:
            return true;
        case BOX_SHAPE_PROXYTYPE:
            out[count++] = {o.getWorldTransform(), static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(),
                            -1};
            return true;
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            const int n = compound->getNumChildShapes();
            if (n > kMaxBoxes) return false;
            for (int i = 0; i < n; ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
                out[count++] = {o.getWorldTransform() * compound->getChildTransform(i),
                                static_cast<const btBoxShape*>(child)->getHalfExtentsWithMargin(), i};
            }
            return true;
        }
        default:
            return false;
    }
}

const GridTriangleMeshShape* MeshOf(const btCollisionObject& o) {
    // The class is final: its exact type says it (a dynamic_cast here was a tenth of the pair tests' cost).
    const btCollisionShape* shape = o.getCollisionShape();
    return shape && shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE &&
                   &typeid(*shape) == &typeid(GridTriangleMeshShape)
               ? static_cast<const GridTriangleMeshShape*>(shape)
               : nullptr;
}

bool BoxMeetsMesh(const Box& box, const btCollisionObject& meshObject, const GridTriangleMeshShape& mesh) {
    // Everything in the mesh's own frame, where its grid lies. A mesh standing at the world's origin (the track's)
    // has the world's frame: turning the box into it would give the same numbers but for the signs of zeros, which
    // no test below can tell apart (they only add, multiply and compare).
    const btTransform& meshPose = meshObject.getWorldTransform();
    const bool meshAtOrigin = meshPose.getOrigin().isZero() && meshPose.getBasis() == btMatrix3x3::getIdentity();
    const btTransform local = meshAtOrigin ? box.pose : meshPose.inverseTimes(box.pose);
    const btMatrix3x3 a = local.getBasis().absolute();
    const btVector3 reach(a[0].dot(box.half), a[1].dot(box.half), a[2].dot(box.half));
    bool met = false;
    mesh.grid().ForEachInBox(local.getOrigin() - reach, local.getOrigin() + reach,
                             [&](const btVector3& v0, const btVector3& v1, const btVector3& v2, int) {
                                 if (met) return;
                                 const btVector3 triangle[3] = {v0, v1, v2};
                                 met = PairDispatcher::BoxMeetsTriangle(local, box.half, triangle);
                             });
    return met;
}

}  // namespace

PairDispatcher::PairDispatcher(btCollisionConfiguration* config, ContactTracker& contacts)
    : btCollisionDispatcher(config), contacts_(contacts) {
    setNearCallback(&PairDispatcher::NearCallback);
}

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& dispatchInfo,
                                               btDispatcher* dispatcher) {
    contacts_.BeginTouches();
    meshCount_ = 0;
    bodyCount_ = 0;
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, dispatchInfo, dispatcher);
}

void PairDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                  const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    Proxy* pa = PhysicsWorld::ProxyOf(a);
    Proxy* pb = PhysicsWorld::ProxyOf(b);
    // A pair Bullet already handles stays with Bullet.
    if (pa && pb && (pa->trigger() || pb->trigger()) && !pair.m_algorithm) {
        int partA = -1, partB = -1;
        const Overlap overlap = Test(*a, *b, partA, partB);
        if (overlap == Overlap::Touching)
            static_cast<PairDispatcher&>(dispatcher).contacts_.AddTouch(pa, pb, partA, partB);
        if (overlap != Overlap::NotMine) return;
    }
    if (pa && pb && pair.m_algorithm && (pa->kind == Proxy::Kind::Body) != (pb->kind == Proxy::Kind::Body)) {
        const btCollisionObject& body = pa->kind == Proxy::Kind::Body ? *a : *b;
        const btCollisionObject& other = pa->kind == Proxy::Kind::Body ? *b : *a;
        if (static_cast<PairDispatcher&>(dispatcher).NothingNear(*pair.m_algorithm, body, other)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

PairDispatcher::MeshBounds PairDispatcher::BoundsOf(const btCollisionObject& meshObject, const btCollisionShape& mesh) {
    for (int i = 0; i < meshCount_; ++i)
        if (meshes_[i].object == &meshObject) return meshes_[i];
    MeshBounds m;
    const btTransform& pose = meshObject.getWorldTransform();
    m.object = &meshObject;
    m.atOrigin = pose.getOrigin().isZero() && pose.getBasis() == btMatrix3x3::getIdentity();
    mesh.getAabb(pose, m.lo, m.hi);
    if (meshCount_ < kMaxKept) meshes_[meshCount_++] = m;
    return m;
}

const PairDispatcher::BodyParts* PairDispatcher::PartsOf(const btCollisionObject& body,
                                                         const btCompoundShape& compound) {
    for (int i = 0; i < bodyCount_; ++i)
        if (bodies_[i].object == &body) return &bodies_[i];
    const int count = compound.getNumChildShapes();
    if (count > kMaxParts || bodyCount_ == kMaxKept) return nullptr;
    BodyParts& b = bodies_[bodyCount_++];
    b.object = &body;
    b.count = count;
    for (int i = 0; i < count; ++i) {
        PartBounds& p = b.parts[i];
        p.pose = body.getWorldTransform() * compound.getChildTransform(i);
        compound.getChildShape(i)->getAabb(p.pose, p.lo, p.hi);
    }
    return &b;
}

bool PairDispatcher::NothingNear(btCollisionAlgorithm& algorithm, const btCollisionObject& body,
                                 const btCollisionObject& meshObject) {
    const GridTriangleMeshShape* mesh = MeshOf(meshObject);
    const btCollisionShape* shape = body.getCollisionShape();
    if (!mesh || shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const BodyParts* bodyParts = PartsOf(body, *compound);
    if (!bodyParts || bodyParts->count == 0) return false;
    const int parts = bodyParts->count;
    // Every part already has its algorithm (one manifold each), and none holds a contact to refresh.
    manifolds_.resizeNoInitialize(0);
    algorithm.getAllContactManifolds(manifolds_);
    if (manifolds_.size() != parts) return false;
    for (int i = 0; i < parts; ++i)
        if (manifolds_[i]->getNumContacts() > 0) return false;
    // Bullet looks for triangles within each part's bounds in the mesh's frame, widened by the mesh's margin (and
    // a distance it only uses for closest-point queries); this looks further.
    const float reach = mesh->getMargin() + 0.05f;
    const btVector3 widen(reach, reach, reach);
    const MeshBounds meshBounds = BoundsOf(meshObject, *mesh);
    for (int i = 0; i < parts; ++i) {
        // The part's bounds as Bullet takes them: one that has left the mesh's bounds makes Bullet drop the part's
        // algorithm (and its manifold).
        const PartBounds& part = bodyParts->parts[i];
        btVector3 lo = part.lo, hi = part.hi;
        if (!TestAabbAgainstAabb2(lo, hi, meshBounds.lo, meshBounds.hi)) return false;
        const btCollisionShape* child = compound->getChildShape(i);
        const btTransform inMesh =
            meshBounds.atOrigin ? part.pose : meshObject.getWorldTransform().inverseTimes(part.pose);
        if (!meshBounds.atOrigin) child->getAabb(inMesh, lo, hi);
        lo -= widen;
        hi += widen;
        if (!mesh->grid().MayTouch(lo, hi)) continue;
        // A box part: Bullet's closest-point test against a triangle would find it too far for a contact unless it
        // meets the box grown as GridTriangleMeshShape grows it (the same reasoning, the same room).
        const bool box = child->getShapeType() == BOX_SHAPE_PROXYTYPE;
        const float grow = mesh->ContactReach(child->getMargin(), manifolds_[i]->getContactBreakingThreshold());
        const btVector3 boxReach =
            box ? static_cast<const btBoxShape*>(child)->getHalfExtentsWithoutMargin() + btVector3(grow, grow, grow)
                : btVector3(0, 0, 0);
        const bool near =
            mesh->grid().AnyInBox(lo, hi, [&](const btVector3& v0, const btVector3& v1, const btVector3& v2, int) {
                const btVector3 triangle[3] = {v0, v1, v2};
                return !box || !std::isfinite(grow) || BoxMeetsTriangle(inMesh, boxReach, triangle);
            });
        if (near) return false;
    }
    return true;
}

PairDispatcher::Overlap PairDispatcher::Test(const btCollisionObject& a, const btCollisionObject& b, int& partA,
                                             int& partB) {
    partA = partB = -1;
    Box boxesA[kMaxBoxes], boxesB[kMaxBoxes];
    int countA = 0, countB = 0;
    const bool boxA = BoxesOf(a, boxesA, countA);
    const bool boxB = BoxesOf(b, boxesB, countB);
    if (boxA && boxB) {
        for (int i = 0; i < countA; ++i)
            for (int j = 0; j < countB; ++j)
                if (BoxesOverlap(boxesA[i].pose, boxesA[i].half, boxesB[j].pose, boxesB[j].half)) {
                    partA = boxesA[i].part;
                    partB = boxesB[j].part;
                    return Overlap::Touching;
                }
        return Overlap::Apart;
    }
    // Boxes against a mesh: the first box that meets a triangle.
    auto meets = [](const Box* boxes, int count, const btCollisionObject& meshObject, const GridTriangleMeshShape& mesh,
                    int& part) {
        for (int i = 0; i < count; ++i)
            if (BoxMeetsMesh(boxes[i], meshObject, mesh)) {
                part = boxes[i].part;
                return Overlap::Touching;
            }
        return Overlap::Apart;
    };
    if (const GridTriangleMeshShape* mesh = boxA ? MeshOf(b) : nullptr) return meets(boxesA, countA, b, *mesh, partA);
    if (const GridTriangleMeshShape* mesh = boxB ? MeshOf(a) : nullptr) return meets(boxesB, countB, a, *mesh, partB);
    return Overlap::NotMine;
}

bool PairDispatcher::BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b,
                                  const btVector3& halfB) {
    // Separating axes: the three faces of each box and the nine crossings of their edges.
    const btMatrix3x3 r = a.getBasis().transposeTimes(b.getBasis());  // b's axes in a's frame, by column
    const btVector3 t = (b.getOrigin() - a.getOrigin()) * a.getBasis();
    constexpr float kParallel = 1e-6f;  // keeps the crossings of near-parallel edges from cancelling out
    btMatrix3x3 ar;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ar[i][j] = std::fabs(r[i][j]) + kParallel;
    for (int i = 0; i < 3; ++i) {
        const float rb = halfB[0] * ar[i][0] + halfB[1] * ar[i][1] + halfB[2] * ar[i][2];
        if (std::fabs(t[i]) > halfA[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = halfA[0] * ar[0][j] + halfA[1] * ar[1][j] + halfA[2] * ar[2][j];
        const float d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(d) > ra + halfB[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = halfA[i1] * ar[i2][j] + halfA[i2] * ar[i1][j];
            const float rb = halfB[j1] * ar[i][j2] + halfB[j2] * ar[i][j1];
            const float d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(d) > ra + rb) return false;
        }
    }
    return true;
}

bool PairDispatcher::BoxMeetsTriangle(const btTransform& box, const btVector3& half, const btVector3 (&triangle)[3]) {
    // The triangle in the box's frame (box centred at the origin, axis-aligned).
    const btVector3 v[3] = {box.invXform(triangle[0]), box.invXform(triangle[1]), box.invXform(triangle[2])};
    // The box's faces.
    for (int k = 0; k < 3; ++k) {
        const float lo = std::min({v[0][k], v[1][k], v[2][k]});
        const float hi = std::max({v[0][k], v[1][k], v[2][k]});
        if (lo > half[k] || hi < -half[k]) return false;
    }
    // The triangle's plane.
    const btVector3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    const btVector3 n = e[0].cross(e[1]);
    const float rPlane = half[0] * std::fabs(n[0]) + half[1] * std::fabs(n[1]) + half[2] * std::fabs(n[2]);
    if (std::fabs(n.dot(v[0])) > rPlane) return false;
    // The box's edges crossed with the triangle's.
    for (int k = 0; k < 3; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            btVector3 unit(0, 0, 0);
            unit[axis] = 1;
            const btVector3 l = unit.cross(e[k]);
            const float p0 = l.dot(v[0]), p1 = l.dot(v[1]), p2 = l.dot(v[2]);
            const float r = half[0] * std::fabs(l[0]) + half[1] * std::fabs(l[1]) + half[2] * std::fabs(l[2]);
            if (std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r) return false;
        }
    }
    return true;
}

}  // namespace engine
