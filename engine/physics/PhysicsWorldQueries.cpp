// PhysicsWorld's queries: ray casts, sphere casts and the wheels' ground rays, with the filters and the exact
// box tests they share, and the list of statics they cast through.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GridTriangleMeshShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// Ray and sweep filtering shared by queries: layer mask per collider, never triggers, optionally not one body.
bool Admits(const Proxy* p, uint32_t mask, const BodyRecord* skip) {
    if (!p || !p->inWorld || p->trigger()) return false;
    if (skip && p->body == skip) return false;
    if (p->kind == Proxy::Kind::Body) return true;  // parts are checked one by one
    return (mask & (1u << p->layer)) != 0;
}

bool PartAdmitted(const btCollisionObject* object, int childIndex, uint32_t mask) {
    const Proxy* p = PhysicsWorld::ProxyOf(object);
    if (!p) return false;
    if (p->kind != Proxy::Kind::Body) return true;
    ColliderRecord* r = PhysicsWorld::ColliderAt(object, childIndex);
    if (!r) return (mask & (1u << p->layer)) != 0;
    return (mask & (1u << r->collider->gameObject().layer())) != 0;
}

// Exact ray against an oriented box (slab test), in the box's frame. Returns the hit fraction of from..to or -1.
float RayBox(const btTransform& box, const btVector3& halfExtents, const btVector3& from, const btVector3& to,
             btVector3& normal) {
    const btTransform inv = box.inverse();
    const btVector3 a = inv * from;
    const btVector3 d = inv * to - a;
    float enter = 0, leave = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        const float h = halfExtents[i];
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -h || a[i] > h) return -1;
            continue;
        }
        float t0 = (-h - a[i]) / d[i], t1 = (h - a[i]) / d[i];
        float s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return -1;
    }
    if (axis < 0) return -1;  // starts inside: not a hit (as for Bullet's own shapes)
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    normal = box.getBasis() * n;
    return enter;
}

// Whether the segment from..to passes through the box lo..hi (touching counts).
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi) {
    float enter = 0, leave = 1;
    const btVector3 d = to - from;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - from[i]) / d[i], t1 = (hi[i] - from[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// A query's ray as Bullet takes it: from the origin along the direction to the reach (at most 1,000 km). False for
// a ray that is none (not finite, no direction, no reach).
bool QuerySegment(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from, btVector3& to,
                  float& reach) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance <= 0) return false;
    const float len = glm::length(direction);
    if (len < 1e-12f) return false;
    reach = std::min(maxDistance, 1e6f);
    from = ToBt(origin);
    to = ToBt(origin + direction / len * reach);
    return true;
}

struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, uint32_t mask)
        : ClosestConvexResultCallback(from, to), mask_(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Admits(PhysicsWorld::ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask_,
                      nullptr);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!PartAdmitted(r.m_hitCollisionObject, part, mask_)) return m_closestHitFraction;
        hitPart = part;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    uint32_t mask_;
    int hitPart = -1;
};
}  // namespace

// The nearest solid a ray meets: layer mask per collider, never triggers, optionally not one body.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, uint32_t mask, const BodyRecord* skip)
        : ClosestRayResultCallback(from, to), mask_(mask), skip_(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Proxy* p = PhysicsWorld::ProxyOf(object);
        if (!Admits(p, mask_, skip_)) return false;
        // Bullet casts rays against boxes iteratively, which is centimetres off on a large ground box (a wheel feels
        // that as a rough road): static boxes are intersected exactly here instead.
        const btCollisionShape* shape = object->getCollisionShape();
        if (p->kind == Proxy::Kind::Static && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(shape);
            btVector3 normal;
            const float f = RayBox(object->getWorldTransform(), box->getHalfExtentsWithMargin(), m_rayFromWorld,
                                   m_rayToWorld, normal);
            if (f >= 0 && f < m_closestHitFraction) {
                auto* self = const_cast<ClosestRay*>(this);  // Bullet asks through a const method
                self->m_closestHitFraction = f;
                self->m_collisionObject = object;
                self->m_hitNormalWorld = normal;
                self->m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, f);
                hitPart = -1;
                hitTriangle = -1;
            }
            return false;
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!PartAdmitted(r.m_collisionObject, part, mask_)) return m_closestHitFraction;
        const Proxy* p = PhysicsWorld::ProxyOf(r.m_collisionObject);
        // The iterative cast also reports box parts of bodies a few centimetres beside the box, metres beyond it
        // (a ray grazing a car "hit" it far behind): a box part's hit is taken from the exact box test instead.
        if (p && p->kind == Proxy::Kind::Body && !ExactBoxPart(r, part, normalInWorldSpace))
            return m_closestHitFraction;
        hitPart = part;
        hitTriangle = p && p->kind != Proxy::Kind::Body ? part : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    // For a box part of a compound body: false when the exact test misses it (or meets it no nearer than the
    // closest hit so far), otherwise the hit's fraction and normal become the exact ones. Other parts pass as cast.
    bool ExactBoxPart(btCollisionWorld::LocalRayResult& r, int part, bool& normalInWorldSpace) const {
        const btCollisionShape* shape = r.m_collisionObject->getCollisionShape();
        if (!shape->isCompound()) return true;
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (part < 0 || part >= compound->getNumChildShapes()) return true;
        const btCollisionShape* child = compound->getChildShape(part);
        if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        const auto* box = static_cast<const btBoxShape*>(child);
        btVector3 normal;
        const float f = RayBox(r.m_collisionObject->getWorldTransform() * compound->getChildTransform(part),
                               box->getHalfExtentsWithMargin(), m_rayFromWorld, m_rayToWorld, normal);
        if (f < 0 || f >= m_closestHitFraction) return false;
        r.m_hitFraction = f;
        r.m_hitNormalLocal = normal;
        normalInWorldSpace = true;
        return true;
    }

    uint32_t mask_;
    const BodyRecord* skip_;
    mutable int hitPart = -1;
    mutable int hitTriangle = -1;
};

namespace {
// One part of a compound body cast on its own, its hits reported as that part's (as Bullet's compound cast does).
struct ChildRay final : btCollisionWorld::RayResultCallback {
    ChildRay(ClosestRay& whole, btCollisionWorld::LocalShapeInfo& part) : whole_(whole), part_(part) {
        m_closestHitFraction = whole.m_closestHitFraction;
        m_flags = whole.m_flags;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (!r.m_localShapeInfo) r.m_localShapeInfo = &part_;
        const btScalar f = whole_.addSingleResult(r, normalInWorldSpace);
        m_closestHitFraction = whole_.m_closestHitFraction;
        return f;
    }
    ClosestRay& whole_;
    btCollisionWorld::LocalShapeInfo& part_;
};
}  // namespace

void PhysicsWorld::RefreshStatics() {
    if (staticsBuilt_ == staticsRevision_) return;
    staticsBuilt_ = staticsRevision_;
    staticMeshes_.clear();
    otherStatics_.clear();
    for (const auto& c : colliders_) {
        const Proxy& p = c->ownProxy;
        if (!p.object || p.kind != Proxy::Kind::Static) continue;
        if (c->shape && c->shape->concave) {
            const btTransform& pose = p.object->getWorldTransform();
            const bool unmoved =
                pose.getOrigin() == btVector3(0, 0, 0) && pose.getBasis() == btMatrix3x3::getIdentity();
            staticMeshes_.push_back(
                {p.object, static_cast<const GridTriangleMeshShape*>(c->shape->shape.get()), unmoved});
        } else
            otherStatics_.push_back(p.object);
    }
}

bool PhysicsWorld::StaticMeshMayTouch(const btVector3& lo, const btVector3& hi, const btVector3& from,
                                      const btVector3& to, float radius) {
    RefreshStatics();
    const btVector3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    for (const StaticMesh& m : staticMeshes_) {
        // The box in the mesh's own frame: its bounds there.
        const btTransform& pose = m.object->getWorldTransform();
        const btMatrix3x3& basis = pose.getBasis();
        const btVector3 c = pose.invXform(centre);
        btVector3 e;
        for (int i = 0; i < 3; ++i)
            e[i] =
                std::fabs(basis[0][i]) * half[0] + std::fabs(basis[1][i]) * half[1] + std::fabs(basis[2][i]) * half[2];
        if (!m.shape->grid().MayTouch(c - e, c + e)) continue;
        const GridTriangleMeshShape::SweptSphere ball{pose.invXform(from), pose.invXform(to), radius};
        if (m.shape->InReach(ball, c - e, c + e)) return true;
    }
    return false;
}

// What Bullet's rayTest does, faster: its broadphase walk and its tree walk of a large track mesh cost more than
// the few triangles a ray actually passes. Static meshes are cast through their column grids (in their own
// frame, as Bullet casts them); then every other static and every body whose bounds the ray (up to the nearest
// hit so far) passes through is cast as Bullet casts it.
void PhysicsWorld::CastRay(const btVector3& from, const btVector3& to, ClosestRay& cb) {
    RefreshStatics();
    for (const StaticMesh& m : staticMeshes_) {
        auto* object = const_cast<btCollisionObject*>(m.object);
        btBroadphaseProxy* handle = object->getBroadphaseHandle();
        if (!handle || !cb.needsCollision(handle)) continue;
        const btTransform& pose = object->getWorldTransform();
        StaticRayGrid::Hit hit;
        hit.fraction = cb.m_closestHitFraction;
        // A mesh in the world's frame takes the ray as it is: turning it by the identity would change nothing the
        // cast looks at (at most a zero's sign).
        const bool found = m.unmoved ? m.shape->grid().Cast(from, to, hit)
                                     : m.shape->grid().Cast(pose.invXform(from), pose.invXform(to), hit);
        if (!found) continue;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = 0;
        info.m_triangleIndex = hit.triangle;
        btCollisionWorld::LocalRayResult result(object, &info, pose.getBasis() * hit.normal, hit.fraction);
        cb.addSingleResult(result, true);
    }
    // The ray as Bullet's own casts take it, made only for a shape that needs them.
    auto fromPose = [&from] { return btTransform(btQuaternion::getIdentity(), from); };
    auto toPose = [&to] { return btTransform(btQuaternion::getIdentity(), to); };
    const btVector3 pad(0.01f, 0.01f, 0.01f);
    const btVector3 d = to - from;
    btVector3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = std::fabs(d[i]) < 1e-12f ? 0.0f : 1.0f / d[i];
    // Whether the ray, up to the nearest hit so far, passes through the box lo..hi (touching counts).
    auto meets = [&](const btVector3& lo, const btVector3& hi) {
        float enter = 0, leave = cb.m_closestHitFraction;
        for (int i = 0; i < 3; ++i) {
            if (inv[i] == 0) {
                if (from[i] < lo[i] || from[i] > hi[i]) return false;
                continue;
            }
            float t0 = (lo[i] - from[i]) * inv[i], t1 = (hi[i] - from[i]) * inv[i];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        return true;
    };
    // The whole segment's bounds, a little wider: a box clear of them is clear of the ray (cheaper than meets()).
    btVector3 segLo = from, segHi = from;
    segLo.setMin(to);
    segHi.setMax(to);
    segLo -= pad * 2;
    segHi += pad * 2;
    auto cast = [&](btCollisionObject* object) {
        btBroadphaseProxy* handle = object->getBroadphaseHandle();
        if (!handle) return;
        const btVector3& boxLo = handle->m_aabbMin;
        const btVector3& boxHi = handle->m_aabbMax;
        if (boxLo.x() > segHi.x() || boxHi.x() < segLo.x() || boxLo.z() > segHi.z() || boxHi.z() < segLo.z() ||
            boxLo.y() > segHi.y() || boxHi.y() < segLo.y())
            return;
        if (!meets(boxLo - pad, boxHi + pad)) return;
        if (!cb.needsCollision(handle)) return;
        const btCollisionShape* shape = object->getCollisionShape();
        if (!shape->isCompound()) {
            btCollisionWorld::rayTestSingle(fromPose(), toPose(), object, shape, object->getWorldTransform(), cb);
            return;
        }
        // A body's parts one by one: boxes (a car's) exactly, anything else as Bullet casts a compound's child.
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            const btTransform pose = object->getWorldTransform() * compound->getChildTransform(i);
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = -1;
            info.m_triangleIndex = i;
            if (child->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                btVector3 normal;
                const float f =
                    RayBox(pose, static_cast<const btBoxShape*>(child)->getHalfExtentsWithMargin(), from, to, normal);
                if (f < 0 || f >= cb.m_closestHitFraction) continue;
                btCollisionWorld::LocalRayResult result(object, &info, normal, f);
                cb.addSingleResult(result, true);
                continue;
            }
            ChildRay part(cb, info);
            btCollisionWorld::rayTestSingle(fromPose(), toPose(), object, child, pose, part);
        }
    };
    for (const btCollisionObject* o : otherStatics_) cast(const_cast<btCollisionObject*>(o));
    // The body a wheel's ray is cast from is never hit by it: passed over before its bounds are looked at.
    for (BodyRecord* b : bodies_)
        if (b->proxy.inWorld && b != cb.skip_) cast(b->rigid.get());
}

namespace {
// Hands a sweep's objects on in the broadphase's own order, sweeping each track mesh through its column grid as
// Bullet sweeps any concave shape (the mesh has no tree for Bullet's own mesh sweep) and leaving the rest to
// Bullet; hits go to the caller's callback.
struct GridSweep final : btCollisionWorld::ConvexResultCallback {
    GridSweep(btCollisionWorld::ConvexResultCallback& whole, const btConvexShape& shape, const btTransform& from,
              const btTransform& to)
        : whole_(whole), shape_(shape), from_(from), to_(to) {
        m_closestHitFraction = whole.m_closestHitFraction;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!whole_.needsCollision(proxy)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return true;
        const auto* mesh = static_cast<const GridTriangleMeshShape*>(shape);
        const btTransform& pose = object->getWorldTransform();
        if (shape_.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            // A ball (a fast car's sweep, a sphere cast) is only handed the triangles it can come near.
            const GridTriangleMeshShape::SweptSphere ball{pose.invXform(from_.getOrigin()),
                                                          pose.invXform(to_.getOrigin()),
                                                          static_cast<const btSphereShape&>(shape_).getRadius()};
            const GridTriangleMeshShape::SweepShape near(*mesh, &ball);
            btCollisionWorld::objectQuerySingle(&shape_, from_, to_, object, &near, pose, whole_, 0);
        } else {
            btCollisionWorld::objectQuerySingle(&shape_, from_, to_, object, &mesh->sweepShape(), pose, whole_, 0);
        }
        const_cast<GridSweep*>(this)->m_closestHitFraction = whole_.m_closestHitFraction;  // asked through const
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btScalar f = whole_.addSingleResult(r, normalInWorldSpace);
        m_closestHitFraction = whole_.m_closestHitFraction;
        return f;
    }
    btCollisionWorld::ConvexResultCallback& whole_;
    const btConvexShape& shape_;
    const btTransform& from_;
    const btTransform& to_;
};
}  // namespace

void PhysicsWorld::Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                         btCollisionWorld::ConvexResultCallback& cb) {
    GridSweep grid(cb, shape, from, to);
    dynamics_->convexSweepTest(&shape, from, to, grid);
}

void PhysicsWorld::FillHit(const btCollisionObject* object, int childIndex, const btVector3& point,
                           const btVector3& normal, float distance, int triangleIndex, RaycastHit& hit) const {
    hit = RaycastHit{};
    ColliderRecord* r = ColliderAt(object, childIndex);
    const Proxy* p = ProxyOf(object);
    if (r) {
        Collider* c = r->collider;
        hit.collider = c;
        hit.gameObject = &c->gameObject();
        hit.layer = c->gameObject().layer();
        hit.root = &c->transform().root()->gameObject();
    }
    if (p && p->body) hit.rigidbody = p->body->body;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.triangleIndex = triangleIndex;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           uint32_t mask) {
    btVector3 from, to;
    float reach;
    if (!QuerySegment(origin, direction, maxDistance, from, to, reach)) return false;
    Sync();
    ClosestRay cb(from, to, mask, nullptr);
    CastRay(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit)
        FillHit(cb.m_collisionObject, cb.hitPart, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                cb.m_closestHitFraction * reach, cb.hitTriangle, *hit);
    return true;
}

bool PhysicsWorld::RayMeetsBodyBounds(const Vector3& origin, const Vector3& direction, float maxDistance,
                                      const RigidBody* except) {
    // The same ray as Raycast's, against the bounds the broadphase keeps for every body: Raycast only looks at
    // the shapes of bodies whose broadphase bounds the ray passes through. (The body's own bounds where it is now
    // would not do: Bullet's cast against a box can report a hit a little beside it.) The bounds grow by a
    // centimetre so rounding can never hide a body Raycast would look at.
    btVector3 from, to;
    float reach;
    if (!QuerySegment(origin, direction, maxDistance, from, to, reach)) return false;
    Sync();
    const btVector3 pad(0.01f, 0.01f, 0.01f);
    for (const BodyRecord* r : bodies_) {
        if (!r->proxy.inWorld || r->body == except) continue;
        const auto* handle = static_cast<const btDbvtProxy*>(r->rigid->getBroadphaseHandle());
        if (!handle || !handle->leaf) continue;
        const btDbvtVolume& bounds = handle->leaf->volume;
        if (SegmentMeetsBox(from, to, bounds.Mins() - pad, bounds.Maxs() + pad)) return true;
    }
    return false;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, uint32_t mask) {
    if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(radius) || radius <= 0 || std::isnan(maxDistance) ||
        maxDistance <= 0)
        return false;
    const float len = glm::length(direction);
    if (len < 1e-12f) return false;
    Sync();
    const float reach = std::min(maxDistance, 1e6f);
    const Vector3 dir = direction / len;
    btSphereShape ball(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), mask);
    Sweep(ball, from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit)
        FillHit(cb.m_hitCollisionObject, cb.hitPart, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                cb.m_closestHitFraction * reach, -1, *hit);
    return true;
}

bool PhysicsWorld::WheelRay(const BodyRecord& own, const btVector3& from, const btVector3& to, uint32_t mask,
                            WheelRayHit& out) {
    ClosestRay cb(from, to, mask, &own);
    CastRay(from, to, cb);
    if (!cb.hasHit()) return false;
    out.fraction = cb.m_closestHitFraction;
    out.point = cb.m_hitPointWorld;
    out.normal = cb.m_hitNormalWorld.length2() > 0 ? cb.m_hitNormalWorld.normalized() : btVector3(0, 1, 0);
    out.object = cb.m_collisionObject;
    out.collider = ColliderAt(cb.m_collisionObject, cb.hitPart);
    return true;
}

}  // namespace engine
