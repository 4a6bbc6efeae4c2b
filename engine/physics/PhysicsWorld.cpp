/*
 * Keeps a Bullet dynamics world in step with the scene's colliders, rigid bodies and wheels.
 * Registering or changing a component mostly just marks its record and raises pending_; the Sync
 * at the head of the next Step turns marked records into Bullet objects. Step then carries the
 * transforms into Bullet, runs the wheels and the simulation, writes the poses back and collects
 * contacts, which wait for DeliverContacts. Bullet objects point back at Proxy structs inside the
 * records, so an object has to leave the world before its record is destroyed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GridTriangleMeshShape.h"
#include "engine/physics/PairDispatcher.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehicleSolver.h"
#include "engine/physics/WheelCollider.h"

namespace engine {
namespace {

// Longest step the world takes in one go; a longer one (a stalled frame fed straight in) is cut to this.
constexpr float kMaxStep = 0.05f;
// Bodies slower than this (m/s, rad/s) for two seconds fall asleep.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

// Smooths contacts on the seams between neighbouring road triangles.
bool AdjustInternalEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* obj0, int partId0, int index0,
                         const btCollisionObjectWrapper* obj1, int partId1, int index1) {
    (void)partId0;
    (void)index0;
    // Convex-against-mesh manifolds always have the mesh second; its edge data for the triangle is made on the
    // first contact with it.
    const btCollisionShape* mesh = obj1->getCollisionObject()->getCollisionShape();
    // index1 names a triangle of the mesh only when the wrapper holds a single triangle, so both
    // types are checked before the cast and the lookup.
    if (mesh->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE &&
        obj1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        static_cast<const GridTriangleMeshShape*>(mesh)->EnsureEdgeInfo(index1);
    // The arguments swap places here: Bullet's callback passes the mesh second, while this helper
    // wants the mesh first and the other object after it.
    btAdjustInternalEdgeContacts(cp, obj1, obj0, partId1, index1);
    return true;
}

// Which proxies may touch: the layer matrix (group and mask bits), and nothing between two things that can't move.
struct PairFilter final : btOverlapFilterCallback {
    // Both layers have to accept each other, then the kinds decide. Two solids need at least one
    // dynamic body, so a kinematic platform makes no pair with a wall or with another kinematic
    // body, yet it still pairs with a trigger. An object without a proxy passes on the layer test
    // alone.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        const Proxy* a = PhysicsWorld::ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Proxy* b = PhysicsWorld::ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (!a->movable() && !b->movable()) return false;
        // Both sides carry the same body pointer when a trigger rides on the body it is tested
        // against; without this line a car would be reported inside its own trigger for ever.
        if (a->body && a->body == b->body) return false;  // a body and the triggers it carries
        if (!a->trigger() && !b->trigger()) return a->dynamic() || b->dynamic();
        return true;
    }
};

// What a fast body's sweep may stop at: anything it would collide with, met head-on.
struct MotionSweep final : btCollisionWorld::ClosestConvexResultCallback {
    MotionSweep(const btRigidBody& me, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs)
        : ClosestConvexResultCallback(from, to), me_(me), pairs_(pairs), motion_(to - from) {
        // A sweep callback starts with Bullet's default group and mask, so the body's own are
        // copied in. The handle exists only while the body is in the world, which AfterStep checks
        // before it gets here.
        m_collisionFilterGroup = me.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = me.getBroadphaseHandle()->m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Triggers have no contact response and must not stop a body. The pair cache's filter is
        // asked last, so the sweep obeys the same rules as PairFilter and stops only at things the
        // body would really collide with.
        if (other == &me_ || !other->hasContactResponse()) return false;
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        return pairs_.needsBroadphaseCollision(proxy, const_cast<btBroadphaseProxy*>(me_.getBroadphaseHandle()));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Handing back the current closest fraction leaves the search as it was, so a farther
        // surface met head-on can still be found. Without this a car skimming along the road would
        // be stopped by the road itself. Only the sign of the product matters, so motion_ is left
        // at its full length.
        if (n.dot(motion_) >= 0) return m_closestHitFraction;  // sliding along or moving away
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btRigidBody& me_;
    btOverlappingPairCache& pairs_;
    btVector3 motion_;
};

// Bullet's own continuous collision is never switched on (the world sweeps fast bodies itself, after the step), so
// its predictive contacts would only work out each body's motion once more to find nothing to do. Bullet's own pass
// runs as soon as any body asks for it.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
        }
        // Bullet's own pass also drops the old predictive contacts and sets the hit fractions to
        // 1; both are kept so that the later stages of the step find the state they expect.
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
    }
};

// Compares the three used components bit by bit and skips the fourth, which is only padding.
// Unlike ==, this tells 0 from -0 and takes two identical NaNs as equal, so "same" means that
// bounds worked out from either value come out the same.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0;
}

bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
           SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

std::string NameOf(const Component& c) {
    return c.hasOwner() ? c.gameObject().name() : std::string("?");
}

// The shape's pose in the body's centre-of-mass frame.
btTransform PartTransform(const Transform& bodyT, const Vector3& com, const Transform& partT, const btVector3& offset) {
    const Quaternion invBody = glm::inverse(bodyT.rotation());
    // The shape's centre is found in the world, turned into the body's frame and then measured
    // from the centre of mass. With no rotation and no offset, a body at (10,0,0), a part at
    // (12,1,0) and a centre of mass of (0.5,0,0) give (1.5,1,0).
    const Vector3 shapeWorld = partT.position() + partT.rotation() * FromBt(offset);
    const Vector3 local = invBody * (shapeWorld - bodyT.position()) - com;
    return btTransform(ToBt(glm::normalize(invBody * partT.rotation())), ToBt(local));
}

}  // namespace

// A trigger riding on a body also has its body pointer set, so the kind is checked first: only the
// solid proxy of a non-kinematic body counts as dynamic.
bool Proxy::dynamic() const {
    return kind == Kind::Body && body && body->body && !body->body->isKinematic();
}
// True for kinematic bodies and riding triggers too, since both can change place from step to
// step.
bool Proxy::movable() const {
    return body != nullptr;
}

uint64_t PhysicsWorld::LibraryAllocations() {
    return BulletHeap::Allocations();
}

PhysicsWorld::PhysicsWorld() {
    // Installed before any Bullet object is made, so that everything the library allocates for
    // this world comes after it.
    BulletHeap::Install();
    // Bullet keeps pools of contact manifolds and pair algorithms, written through when made: its default of 4096
    // each is 4.4 MB touched before the first step. A race of eight cars holds at most about 60 manifolds and 90
    // algorithms; past a pool's size Bullet takes them from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<PairDispatcher>(config_.get(), contacts_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    filter_ = std::make_unique<PairFilter>();
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // Static geometry only needs its bounds refreshed when it moves (we do that ourselves).
    dynamics_->setForceUpdateAllAabbs(false);
    // This is a global of Bullet, shared by every world in the process. It is called only for
    // contacts where one of the objects has CF_CUSTOM_MATERIAL_CALLBACK, the flag PlaceCollider
    // gives to concave static shapes.
    gContactAddedCallback = &AdjustInternalEdges;
    vehicles_ = std::make_unique<VehicleSolver>();
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (none should) must not reach back into it.
    for (auto& r : colliders_) {
        // The objects are taken out while dynamics_ is still alive, because RemoveFromWorld also
        // searches its broadphase for sleepers to wake.
        if (r->ownProxy.inWorld) RemoveFromWorld(r->ownProxy);
        if (r->collider) r->collider->record_ = nullptr;
    }
    for (BodyRecord* b : bodies_) {
        if (b->proxy.inWorld) RemoveFromWorld(b->proxy);
        if (b->body) b->body->record_ = nullptr;
    }
    for (WheelCollider* w : wheels_) {
        w->world_ = nullptr;
        w->body_ = nullptr;
    }
    contacts_.Clear();
    colliders_.clear();
    bodies_.clear();
    bodyStore_.clear();
    // The dynamics world holds plain pointers to the dispatcher, broadphase, solver and
    // configuration, so it is destroyed here, ahead of them.
    dynamics_.reset();
}

Proxy* PhysicsWorld::ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<Proxy*>(object->getUserPointer()) : nullptr;
}

// Maps a Bullet hit to the collider behind it. The child index of a compound equals the position
// in parts, as BuildBody adds them in that order. With three parts, index 2 gives the third, while
// -1 or 7 falls back to the first; a body with no parts gives null.
ColliderRecord* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) {
    Proxy* p = ProxyOf(object);
    if (!p) return nullptr;
    if (p->kind != Proxy::Kind::Body) return p->collider;
    const auto& parts = p->body->parts;
    if (parts.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(parts.size())) return parts.front();
    return parts[static_cast<size_t>(childIndex)];
}

// ---- registration ------------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    // A second registration is ignored. Nothing reaches Bullet yet: the shape depends on which
    // body is above the collider, and that is looked up at the next Sync, so the components of one
    // object may be added in any order before a step.
    if (c.record_) return;
    auto r = std::make_unique<ColliderRecord>();
    r->world = this;
    r->collider = &c;
    r->ownProxy.collider = r.get();
    c.record_ = r.get();
    colliders_.push_back(std::move(r));
    pending_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    // Has to come before the erase below, which destroys the record that the Bullet object's user
    // pointer and the body's lists refer to.
    UnplaceCollider(*r);
    c.record_ = nullptr;
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [r](const auto& p) { return p.get() == r; });
    if (it != colliders_.end()) colliders_.erase(it);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    // The shape is dropped and built again at the next Sync, since a change of size, scale or
    // trigger flag can alter the shape as well as the kind of proxy. Until then the collider is
    // out of the world.
    UnplaceCollider(*r);
    r->shape.reset();
    r->pending = true;
    pending_ = true;
}

void PhysicsWorld::AddBody(RigidBody& b) {
    if (b.record_) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& r = *owned;
    r.world = this;
    r.body = &b;
    r.proxy.kind = Proxy::Kind::Body;
    r.proxy.serial = nextSerial_++;
    r.proxy.body = &r;
    r.empty = std::make_unique<btEmptyShape>();
    // The empty shape and the unit inertia only let the Bullet body exist; BuildBody replaces the
    // shape and works out the real inertia from the parts.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, r.empty.get(), btVector3(1, 1, 1));
    r.rigid = std::make_unique<btRigidBody>(info);
    r.rigid->setUserPointer(&r.proxy);
    r.rigid->setLinearVelocity(ToBt(b.velocity_));
    r.rigid->setAngularVelocity(ToBt(b.angularVelocity_));
    r.proxy.object = r.rigid.get();
    b.record_ = &r;
    bodyStore_.push_back(std::move(owned));
    bodies_.push_back(&r);

    // Colliders and wheels below this body now move with it.
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>(true)) {
        // Each collider below may have been a static or a part of a body higher up. Unplacing it
        // and marking it pending lets FindBodyFor choose again, and the nearest body wins, so
        // colliders under a deeper body go back to that one.
        if (!c->record_) continue;
        UnplaceCollider(*c->record_);
        c->record_->pending = true;
    }
    for (WheelCollider* w : b.gameObject().GetComponentsInChildren<WheelCollider>(true)) {
        if (!w->world_) continue;
        // A wheel already attached to a body higher up has to leave that body's list first, or two
        // bodies would drive it. The search below keeps a wheel from being queued twice.
        if (w->body_) {
            auto& list = w->body_->wheels;
            list.erase(std::remove(list.begin(), list.end(), w), list.end());
            w->body_ = nullptr;
        }
        if (std::find(pendingWheels_.begin(), pendingWheels_.end(), w) == pendingWheels_.end())
            pendingWheels_.push_back(w);
    }
    pending_ = true;
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    BodyRecord* r = b.record_;
    if (!r) return;
    // Keep what the body was doing, in case it comes back (re-enabled).
    b.velocity_ = FromBt(r->rigid->getLinearVelocity());
    b.angularVelocity_ = FromBt(r->rigid->getAngularVelocity());
    // The tracker knows bodies by serial, so the contacts are dropped while the record that holds
    // the serial still exists.
    contacts_.Forget(r->proxy.serial);
    if (r->proxy.inWorld) RemoveFromWorld(r->proxy);
    // Both detach calls read and change the record, so they run before it is destroyed. Clearing
    // record_ afterwards makes FindBodyFor and ResolveWheel pass over this component, and the
    // freed parts then attach to the next body up or become static.
    DetachParts(*r);
    DetachWheels(*r);
    b.record_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), r), bodies_.end());
    auto it = std::find_if(bodyStore_.begin(), bodyStore_.end(), [r](const auto& p) { return p.get() == r; });
    if (it != bodyStore_.end()) bodyStore_.erase(it);
    pending_ = true;
}

void PhysicsWorld::DetachParts(BodyRecord& r) {
    // The parts fall back to being static (or join a body further up) at the next sync.
    auto parts = r.parts;
    auto triggers = r.triggers;
    // The loops walk copies because UnplaceCollider erases from r.parts and r.triggers as it goes.
    for (ColliderRecord* c : parts) {
        UnplaceCollider(*c);
        c->pending = true;
    }
    for (ColliderRecord* c : triggers) {
        UnplaceCollider(*c);
        c->pending = true;
    }
    r.parts.clear();
    r.triggers.clear();
    pending_ = true;
}

void PhysicsWorld::DetachWheels(BodyRecord& r) {
    for (WheelCollider* w : r.wheels) {
        w->body_ = nullptr;
        // A wheel without a body is no longer updated by the step, so its last ground hit is
        // cleared here; otherwise it would keep reporting contact with the ground.
        w->grounded_ = false;
        w->hit_ = WheelHit{};
        pendingWheels_.push_back(w);
    }
    r.wheels.clear();
    pending_ = true;
}

void PhysicsWorld::AddWheel(WheelCollider& w) {
    if (w.world_) return;
    w.world_ = this;
    wheels_.push_back(&w);
    pendingWheels_.push_back(&w);
    pending_ = true;
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
    if (w.world_ != this) return;
    if (w.body_) {
        auto& list = w.body_->wheels;
        list.erase(std::remove(list.begin(), list.end(), &w), list.end());
    }
    wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), &w), wheels_.end());
    pendingWheels_.erase(std::remove(pendingWheels_.begin(), pendingWheels_.end(), &w), pendingWheels_.end());
    w.world_ = nullptr;
    w.body_ = nullptr;
    w.grounded_ = false;
    w.hit_ = WheelHit{};
}

void PhysicsWorld::ResolveWheel(WheelCollider& w) {
    // Walks up from the wheel's own object to the nearest RigidBody that is registered. A wheel
    // that finds none leaves the queue with the warning, and AddBody queues it again if a body
    // later appears above it.
    for (SceneObject* o = &w.gameObject(); o; o = o->parentObject()) {
        RigidBody* rb = o->GetComponent<RigidBody>();
        if (rb && rb->record_) {
            BodyRecord& r = *rb->record_;
            if (std::find(r.wheels.begin(), r.wheels.end(), &w) == r.wheels.end()) r.wheels.push_back(&w);
            w.body_ = &r;
            vehicles_->Reserve(r.wheels.size());
            return;
        }
    }
    Log::Warning("WheelCollider '" + NameOf(w) + "' has no RigidBody above it; it does nothing");
}

BodyRecord* PhysicsWorld::FindBodyFor(const Collider& c) const {
    for (const SceneObject* o = &c.gameObject(); o; o = o->parentObject()) {
        RigidBody* rb = o->GetComponent<RigidBody>();
        // A RigidBody that is not in this world at the moment has no record and is passed over, so
        // its colliders join a body further up or become static.
        if (rb && rb->record_) return rb->record_;
    }
    return nullptr;
}

// ---- placing shapes ----------------------------------------------------------------------------------------

int PhysicsWorld::FilterGroup(const Proxy& p) const {
    // One bit per layer: layer 3 gives 8. The shift is unsigned because layer 31 lands on the sign
    // bit of an int; the filter only tests the bits for zero, so a negative group works like any
    // other.
    return static_cast<int>(1u << p.layer);
}
int PhysicsWorld::FilterMask(const Proxy& p) const {
    return static_cast<int>(layers_.MaskOf(p.layer));
}

void PhysicsWorld::AddToWorld(Proxy& p) {
    if (p.inWorld) return;
    if (p.kind == Proxy::Kind::Body) {
        dynamics_->addRigidBody(static_cast<btRigidBody*>(p.object), FilterGroup(p), FilterMask(p));
        // addRigidBody hands every non-static body the world's gravity.
        if (!p.body->body->useGravity()) static_cast<btRigidBody*>(p.object)->setGravity(btVector3(0, 0, 0));
    } else {
        dynamics_->addCollisionObject(p.object, FilterGroup(p), FilterMask(p));
    }
    p.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(Proxy& p) {
    if (!p.inWorld) return;
    // Whatever rested on it must not hang in the air asleep.
    WakeAround(*p.object);
    if (p.kind == Proxy::Kind::Body)
        dynamics_->removeRigidBody(static_cast<btRigidBody*>(p.object));
    else
        dynamics_->removeCollisionObject(p.object);
    p.inWorld = false;
}

void PhysicsWorld::WakeAround(const btCollisionObject& object) {
    struct Waker final : btBroadphaseAabbCallback {
        // Statics are parked in the sleeping state too, so a sleeper is woken only if it is a real
        // rigid body that can move. Returning true carries the search on to the next overlap.
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getActivationState() == ISLAND_SLEEPING) {
                if (btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject())
                    rb->activate(true);
            }
            return true;
        }
    } waker;
    // Without a broadphase handle there are no bounds to search around. This is why
    // RemoveFromWorld calls here before the removal, which takes the handle away.
    if (!object.getBroadphaseHandle()) return;
    const btBroadphaseProxy* h = object.getBroadphaseHandle();
    dynamics_->getBroadphase()->aabbTest(h->m_aabbMin - btVector3(0.1f, 0.1f, 0.1f),
                                         h->m_aabbMax + btVector3(0.1f, 0.1f, 0.1f), waker);
}

void PhysicsWorld::Refilter(Proxy& p) {
    // The broadphase filters a pair only when it is made: take the proxy out and put it back.
    if (!p.inWorld) return;
    // Removing also wakes the sleeping neighbours, so they notice if the ground they rest on has
    // stopped meeting their layer.
    RemoveFromWorld(p);
    AddToWorld(p);
    if (p.kind == Proxy::Kind::Body) static_cast<btRigidBody*>(p.object)->activate(true);
}

// Undoes PlaceCollider for all three cases: a static, a trigger, or a part of a compound. It may
// be called on a collider that was never placed. The shape goes last, when neither a collision
// object nor a compound uses it any more.
void PhysicsWorld::UnplaceCollider(ColliderRecord& r) {
    if (r.ownProxy.object) {
        // Counts every appearance, move and removal of a solid static collider; triggers leave it
        // alone.
        if (r.ownProxy.kind == Proxy::Kind::Static) ++staticsRevision_;
        contacts_.Forget(r.ownProxy.serial);
        RemoveFromWorld(r.ownProxy);
        r.ownObject.reset();
        r.ownProxy.object = nullptr;
    }
    if (BodyRecord* b = r.body) {
        auto& parts = b->parts;
        auto& triggers = b->triggers;
        // Noted before the erase, because only losing a solid part makes the compound wrong. A
        // trigger that leaves needs no rebuild of the body.
        const bool wasPart = std::find(parts.begin(), parts.end(), &r) != parts.end();
        parts.erase(std::remove(parts.begin(), parts.end(), &r), parts.end());
        triggers.erase(std::remove(triggers.begin(), triggers.end(), &r), triggers.end());
        if (wasPart) {
            // The compound still points at this shape: take the body out until it is rebuilt.
            if (b->proxy.inWorld) RemoveFromWorld(b->proxy);
            for (ColliderRecord* t : b->triggers)
                if (t->ownProxy.inWorld) RemoveFromWorld(t->ownProxy);
            // The empty shape stands in so that the rigid body never holds a pointer to the
            // compound freed on the next line. BuildBody puts the body and its triggers back at
            // the next Sync.
            b->rigid->setCollisionShape(b->empty.get());
            b->compound.reset();
            b->dirty = true;
            pending_ = true;
        }
        r.body = nullptr;
    }
    r.childIndex = -1;
    r.shape.reset();
}

void PhysicsWorld::PlaceCollider(ColliderRecord& r) {
    // Cleared even if the shape can't be built, so a bad collider is reported once and not at
    // every Sync; it gets another try only when something marks it pending again.
    r.pending = false;
    Collider& c = *r.collider;
    BodyRecord* body = FindBodyFor(c);
    const bool trigger = c.isTrigger();
    if (!r.shape) r.shape = c.BuildShape(c.transform().lossyScale(), body != nullptr && !trigger);
    if (!r.shape || !r.shape->shape) {
        r.shape.reset();
        return;  // BuildShape said why
    }
    r.transformVersion = c.transform().version();
    // A solid collider under a body gets no collision object of its own. It becomes one child of
    // the body's compound, and marking the body dirty makes the same Sync build that, as bodies
    // come after colliders there.
    if (body && !trigger) {
        r.body = body;
        body->parts.push_back(&r);
        body->dirty = true;
        return;
    }
    // A proxy of its own: a static collider, or a trigger (static or riding on a body).
    r.body = body;
    r.ownProxy.kind = trigger ? Proxy::Kind::Trigger : Proxy::Kind::Static;
    // The serial is handed out once and kept through later placements, so a collider that is
    // rebuilt keeps its identity.
    if (r.ownProxy.serial == 0) r.ownProxy.serial = nextSerial_++;
    r.ownProxy.body = body;
    r.ownProxy.collider = &r;
    r.ownProxy.layer = c.gameObject().layer();
    r.ownObject = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.ownObject;
    o.setCollisionShape(r.shape->shape.get());
    o.setUserPointer(&r.ownProxy);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (r.shape->concave) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Replaces the static flags altogether: a trigger on a body moves with it, so Bullet has to
    // treat it as kinematic.
    if (trigger && body) flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    if (const auto& m = c.material()) {
        o.setFriction(m->friction);
        o.setRestitution(m->bounciness);
    } else {
        o.setFriction(0.6f);
    }
    r.ownProxy.object = &o;
    if (body) {
        // Rides on the body: placed with it when the body is (re)built.
        o.forceActivationState(DISABLE_DEACTIVATION);
        body->triggers.push_back(&r);
        body->dirty = true;
        return;
    }
    const Transform& t = c.transform();
    const btVector3 offset = r.shape->offset;
    // The offset is given in the collider's own frame and has to be turned with it. At (5,0,0),
    // rotated 90 degrees about y, an offset of (0,0,1) becomes (1,0,0) and the shape's centre
    // lands at (6,0,0).
    o.setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.position()) + quatRotate(ToBt(t.rotation()), offset)));
    // Static things never wake anything up by themselves and are never stepped.
    o.forceActivationState(ISLAND_SLEEPING);
    AddToWorld(r.ownProxy);
    if (!trigger) ++staticsRevision_;
}

// Bullet places a body by its centre of mass, the scene by the object's origin. An unrotated
// object at (0,1,0) with its centre of mass at (0,0.5,0) has its Bullet origin at (0,1.5,0).
// ObjectPoseFromBody is the exact reverse, and both need r.centerOfMass to be the one the compound
// was built with.
btTransform PhysicsWorld::BodyTransformFromObject(const BodyRecord& r, const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p + q * r.centerOfMass));
}

void PhysicsWorld::ObjectPoseFromBody(const BodyRecord& r, const btTransform& t, Vector3& p, Quaternion& q) {
    q = glm::normalize(FromBt(t.getRotation()));
    p = FromBt(t.getOrigin()) - q * r.centerOfMass;
}

void PhysicsWorld::BuildBody(BodyRecord& r) {
    r.dirty = false;
    RigidBody& b = *r.body;
    // The body and its triggers leave the world before the shape changes, so Bullet never sees a
    // pair that refers to the old compound. They return at the end, once everything is set.
    if (r.proxy.inWorld) RemoveFromWorld(r.proxy);
    for (ColliderRecord* t : r.triggers)
        if (t->ownProxy.inWorld) RemoveFromWorld(t->ownProxy);

    const Transform& bodyT = b.transform();
    // Mass shared out by volume; centre of mass at the volume-weighted centre unless the game set one.
    float totalVolume = 0;
    Vector3 weighted(0.0f);
    const Quaternion invBody = glm::inverse(bodyT.rotation());
    // Two parts of volume 3 and 1 with centres at x = 0 and x = 2 put the centre of mass at x = 2
    // / 4 = 0.5. The floor of 1e-6 on the volume keeps a flat or empty shape from causing a
    // division by zero, here or in the mass shares.
    for (ColliderRecord* part : r.parts) {
        const Transform& t = part->collider->transform();
        const Vector3 centre = invBody * (t.position() + t.rotation() * FromBt(part->shape->offset) - bodyT.position());
        const float v = std::max(part->shape->volume, 1e-6f);
        weighted += centre * v;
        totalVolume += v;
    }
    r.centerOfMass = b.hasCustomCenterOfMass_ ? b.customCenterOfMass_
                     : totalVolume > 0        ? weighted / totalVolume
                                              : Vector3(0.0f);

    r.compound.reset();
    btCollisionShape* shape = r.empty.get();
    btVector3 inertia(0, 0, 0);
    if (!r.parts.empty()) {
        // The flag gives the compound a bounds tree of its own, which is only asked for above
        // eight parts.
        r.compound = std::make_unique<btCompoundShape>(r.parts.size() > 8);
        for (size_t i = 0; i < r.parts.size(); ++i) {
            ColliderRecord* part = r.parts[i];
            const btTransform local =
                PartTransform(bodyT, r.centerOfMass, part->collider->transform(), part->shape->offset);
            r.compound->addChildShape(local, part->shape->shape.get());
            // ColliderAt relies on this index matching the position in r.parts.
            part->childIndex = static_cast<int>(i);
            // Each part's inertia about the centre of mass (parallel axes; products of inertia left out).
            const float partMass = b.mass_ * std::max(part->shape->volume, 1e-6f) / totalVolume;
            btVector3 own;
            part->shape->shape->calculateLocalInertia(partMass, own);
            const btMatrix3x3 rot(local.getRotation());
            // Turns the part's own diagonal inertia into the body's axes (R * I * transposed R);
            // only the diagonal of the result is used.
            const btMatrix3x3 ownTensor = rot.scaled(own) * rot.transpose();
            const btVector3 d = local.getOrigin();
            // Each axis gains mass times the squared distance from that axis. In the example above
            // with 1000 kg, the parts weigh 750 and 250 and sit at x = -0.5 and 1.5, so y and z
            // each gain 750 * 0.25 + 250 * 2.25 = 750, and x gains nothing.
            inertia += btVector3(ownTensor[0][0] + partMass * (d.y() * d.y() + d.z() * d.z()),
                                 ownTensor[1][1] + partMass * (d.x() * d.x() + d.z() * d.z()),
                                 ownTensor[2][2] + partMass * (d.x() * d.x() + d.y() * d.y()));
        }
        shape = r.compound.get();
    } else {
        // With no parts there is no shape to derive an inertia from, so a tenth of the mass on
        // each axis keeps the body able to turn at a finite rate.
        inertia = btVector3(1, 1, 1) * (0.1f * b.mass_);
    }
    r.inertia = FromBt(inertia);
    r.rigid->setCollisionShape(shape);
    const btTransform pose = BodyTransformFromObject(r, bodyT.position(), bodyT.rotation());
    r.rigid->setWorldTransform(pose);
    // Setting both poses keeps Bullet from reading the rebuild as movement, and noting the version
    // below keeps BeforeStep from taking it for a teleport.
    r.rigid->setInterpolationWorldTransform(pose);
    r.transformVersion = bodyT.version();
    r.proxy.layer = r.parts.empty() ? b.gameObject().layer() : r.parts.front()->collider->gameObject().layer();

    // Surface of the body: its first part's material.
    const PhysicMaterial* material = r.parts.empty() ? nullptr : r.parts.front()->collider->material().get();
    r.rigid->setFriction(material ? material->friction : 0.6f);
    r.rigid->setRestitution(material ? material->bounciness : 0.0f);

    // Fast bodies sweep a ball inside themselves between steps so they can't pass through thin walls or the road
    // (Bullet's own sweep only serves single convex shapes, and bodies here are compounds).
    r.ccdThreshold = 0;
    r.ccdRadius = 0;
    if (r.compound) {
        r.compound->getAabb(btTransform::getIdentity(), r.localMin, r.localMax);
        const btVector3 half = (r.localMax - r.localMin) * 0.5f;
        const float minHalf = std::min(half.x(), std::min(half.y(), half.z()));
        const float inside = std::min(
            {-r.localMin.x(), r.localMax.x(), -r.localMin.y(), r.localMax.y(), -r.localMin.z(), r.localMax.z()});
        // Bounds from (-1,-0.5,-2) to (1,0.5,2) give a threshold of 0.5 and a radius of 0.45. At
        // steps of 0.02 s the sweep then starts above 25 m/s. The radius also depends on how near
        // the centre of mass is to a face, so that the ball stays inside the bounds; its floor of
        // 0.02 applies when that centre lies on or beyond one.
        r.ccdThreshold = std::max(0.05f, minHalf);
        r.ccdRadius = std::max(0.02f, std::min(inside * 0.9f, minHalf));
    }
    // Runs while the body is out of the world, so it only sets the values; the adding is left to
    // the end of this method.
    BodySettingsChanged(r);

    for (ColliderRecord* t : r.triggers) {
        const btTransform local = PartTransform(bodyT, r.centerOfMass, t->collider->transform(), t->shape->offset);
        t->offsetInBody = local;
        t->ownProxy.layer = t->collider->gameObject().layer();
    }
    // The triggers are placed from the body's new pose before they are added, so their first
    // bounds and pairs are already right.
    AddToWorld(r.proxy);
    UpdateRidingTriggers(r);
    for (ColliderRecord* t : r.triggers) AddToWorld(t->ownProxy);
}

void PhysicsWorld::BodySettingsChanged(BodyRecord& r) {
    RigidBody& b = *r.body;
    btRigidBody& rb = *r.rigid;
    const bool wasIn = r.proxy.inWorld;
    // Bullet sorts a body into its moving or static list when it is added, and pairs are filtered
    // when made, so a switch between kinematic and dynamic only takes hold through a removal and a
    // new add.
    if (wasIn) RemoveFromWorld(r.proxy);
    int flags =
        rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.isKinematic_) {
        // A mass of zero makes Bullet set the static flag, so the collision flags are written
        // after it; the other order would leave the body marked static and its moves would give it
        // no velocity.
        rb.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setMassProps(b.mass_, ToBt(r.inertia));
        rb.setCollisionFlags(flags);
        // Bullet ignores ordinary state changes while deactivation is disabled, so a body that was
        // kinematic until now has to be forced out of that state, or it could never fall asleep
        // again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    if (b.useGravity_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(gravity_));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    const auto c = b.constraints_;
    const btVector3 linear(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                           HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                           HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f);
    const btVector3 angular(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                            HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                            HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f);
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    // The factors only scale what is applied from now on, so speed already present on a frozen
    // axis is removed here: with Y frozen, (3,-2,0) becomes (3,0,0).
    rb.setLinearVelocity(rb.getLinearVelocity() * linear);
    rb.setAngularVelocity(rb.getAngularVelocity() * angular);
    rb.setDamping(0, 0);  // drag is applied by the world, in the game's own terms
    rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
    rb.updateInertiaTensor();
    if (wasIn) {
        AddToWorld(r.proxy);
        // Pairs depend on whether the body is kinematic: the riding triggers re-pair too.
        for (ColliderRecord* t : r.triggers) Refilter(t->ownProxy);
    }
}

void PhysicsWorld::MarkBodyDirty(BodyRecord& r) {
    // Asks for a full rebuild at the next Sync, for changes that affect the compound, the centre
    // of mass or the inertia. BodySettingsChanged, by contrast, acts at once and keeps the shape.
    r.dirty = true;
    pending_ = true;
}

void PhysicsWorld::UpdateRidingTriggers(BodyRecord& r, bool beforeStep) {
    if (r.triggers.empty()) return;
    const btTransform& pose = r.rigid->getWorldTransform();
    for (ColliderRecord* t : r.triggers) {
        if (!t->ownObject) continue;
        btCollisionObject& o = *t->ownObject;
        // offsetInBody is measured from the centre of mass, as is the body's Bullet pose, so the
        // product is the trigger's world pose directly.
        const btTransform placed = pose * t->offsetInBody;
        // Bullet refreshes the bounds of every active object as its step begins: a trigger that has not moved since
        // it was last placed would only be refreshed twice over, to the same bounds.
        const bool unmoved = beforeStep && o.isActive() && SameBits(placed, o.getWorldTransform());
        o.setWorldTransform(placed);
        if (t->ownProxy.inWorld && !unmoved) dynamics_->updateSingleAabb(&o);
    }
}

// ---- the step ----------------------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    if (layers_.revision() != layersRevision_) {
        // Checked ahead of pending_, because editing the matrix only raises its revision. Triggers
        // on bodies are refiltered with their body, so the loop over colliders takes only those
        // without one.
        layersRevision_ = layers_.revision();
        for (BodyRecord* b : bodies_) {
            Refilter(b->proxy);
            for (ColliderRecord* t : b->triggers) Refilter(t->ownProxy);
        }
        for (auto& c : colliders_)
            if (c->ownProxy.inWorld && !c->ownProxy.body) Refilter(c->ownProxy);
    }
    if (!pending_) return;
    // Lowered before the work begins, so anything that raises it along the way is kept for the
    // next Sync.
    pending_ = false;
    // Colliders come before bodies because placing one adds it to its body's lists and marks that
    // body dirty, and the loop after this builds each dirty body once with all its parts.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->pending) PlaceCollider(*colliders_[i]);
    for (BodyRecord* b : bodies_)
        if (b->dirty) BuildBody(*b);
    if (!pendingWheels_.empty()) {
        auto wheels = std::move(pendingWheels_);
        // A moved-from vector is valid but its contents are unspecified; the clear makes it surely
        // empty.
        pendingWheels_.clear();
        for (WheelCollider* w : wheels)
            if (w->world_ == this && !w->body_) ResolveWheel(*w);
    }
}

void PhysicsWorld::CheckLayersAndMoves() {
    // Layers and transforms are polled at each step, so game code can change them without telling
    // the world. Parts of a body have no object of their own and are skipped; their layer counts
    // through the body, which takes that of its first part.
    for (auto& owned : colliders_) {
        ColliderRecord& r = *owned;
        if (!r.ownProxy.object) continue;
        const SceneObject& o = r.collider->gameObject();
        if (o.layer() != r.ownProxy.layer) {
            r.ownProxy.layer = o.layer();
            Refilter(r.ownProxy);
        }
        if (!r.ownProxy.body && o.transform().version() != r.transformVersion) {
            // Game code moved a static collider.
            r.transformVersion = o.transform().version();
            const Transform& t = o.transform();
            r.ownObject->setWorldTransform(
                btTransform(ToBt(t.rotation()), ToBt(t.position()) + quatRotate(ToBt(t.rotation()), r.shape->offset)));
            // Statics are kept asleep and Bullet refreshes only active objects, so a moved one
            // would keep its old bounds without this call.
            if (r.ownProxy.inWorld) dynamics_->updateSingleAabb(r.ownObject.get());
            if (r.ownProxy.kind == Proxy::Kind::Static) ++staticsRevision_;
        }
    }
    for (BodyRecord* b : bodies_) {
        const int layer =
            b->parts.empty() ? b->body->gameObject().layer() : b->parts.front()->collider->gameObject().layer();
        if (layer != b->proxy.layer) {
            b->proxy.layer = layer;
            Refilter(b->proxy);
        }
    }
}

void PhysicsWorld::BeforeStep(float dt) {
    for (BodyRecord* r : bodies_) {
        if (!r->proxy.inWorld) continue;
        RigidBody& b = *r->body;
        btRigidBody& rb = *r->rigid;
        Transform& t = b.transform();
        // Kept for AfterStep, which hands it to the transform as the start of the drawn motion and
        // uses it to tell whether the pose changed.
        r->prevPosition = t.position();
        r->prevRotation = t.rotation();
        r->interpolate = true;
        // AfterStep notes the version after its own write, so a difference here means someone else
        // has written the transform since.
        if (t.version() != r->transformVersion) {
            // Game code placed the object: the body follows, without drawing a sweep across the gap.
            const btTransform pose = BodyTransformFromObject(*r, r->prevPosition, r->prevRotation);
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
            r->transformVersion = t.version();
            r->interpolate = false;
        }
        if (r->hasMovePosition || r->hasMoveRotation) {
            const Vector3 p = r->hasMovePosition ? r->movePosition : r->prevPosition;
            const Quaternion q = r->hasMoveRotation ? r->moveRotation : r->prevRotation;
            r->hasMovePosition = r->hasMoveRotation = false;
            // A kinematic body sweeps there (Bullet takes its velocity from the move); a dynamic one is placed.
            rb.setWorldTransform(BodyTransformFromObject(*r, p, q));
            // For a kinematic body the interpolation pose is left behind on purpose: Bullet
            // derives the velocity from the gap between the two poses, and that is what pushes
            // things standing in the way.
            if (!b.isKinematic_) rb.setInterpolationWorldTransform(rb.getWorldTransform());
            rb.activate(true);
        }
        if (!b.isKinematic_ && rb.isActive()) {
            // Dividing, where multiplying by (1 - drag * dt) would also slow the body, can never
            // turn the velocity round however large the drag. With drag 2 and 0.02 s, 10 m/s
            // becomes 10 / 1.04, about 9.62. Sleeping bodies are left alone.
            if (b.drag_ > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + b.drag_ * dt));
            if (b.angularDrag_ > 0) rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + b.angularDrag_ * dt));
        }
        r->preLinear = rb.getLinearVelocity();
        r->preAngular = rb.getAngularVelocity();
        // Taken after any teleport or requested move, so the sweep in ClampFastMotion covers only
        // what the step itself did and not the jump before it.
        r->preOrigin = rb.getWorldTransform().getOrigin();
        UpdateRidingTriggers(*r, true);
    }
}

void PhysicsWorld::GuardBody(BodyRecord& r) {
    btRigidBody& rb = *r.rigid;
    const btTransform& t = rb.getWorldTransform();
    const btQuaternion q = t.getRotation();
    // Each step with finite numbers renews the snapshot, so a body is put back to where it was
    // after its last good step, not to where it started.
    const bool finite = IsFinite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) &&
                        std::isfinite(q.z()) && std::isfinite(q.w()) && IsFinite(rb.getLinearVelocity()) &&
                        IsFinite(rb.getAngularVelocity());
    if (finite) {
        r.lastGood = t;
        r.lastGoodLinear = rb.getLinearVelocity();
        r.lastGoodAngular = rb.getAngularVelocity();
        return;
    }
    // Reported once per body; later recoveries are silent but still happen.
    if (!r.reportedBadState) {
        r.reportedBadState = true;
        Log::Error("RigidBody '" + NameOf(*r.body) +
                   "': its motion stopped making sense (non-finite numbers); put back where it last was, at rest");
    }
    // Out, reset, back in: the broadphase must not keep the broken bounds.
    const bool wasIn = r.proxy.inWorld;
    if (wasIn) RemoveFromWorld(r.proxy);
    rb.setWorldTransform(r.lastGood);
    rb.setInterpolationWorldTransform(r.lastGood);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    if (wasIn) AddToWorld(r.proxy);
    for (WheelCollider* w : r.wheels) w->angularVelocity_ = 0;
}

// Keeps a fast body from jumping through something within one step. It sweeps a small ball along
// the line the centre took and, on a hit, pulls the body back along that line. Position is all it
// changes: rotation and velocity stay as the step left them.
void PhysicsWorld::ClampFastMotion(BodyRecord& r) {
    btRigidBody& rb = *r.rigid;
    if (r.ccdThreshold <= 0 || !rb.isActive()) return;
    const btVector3 from = r.preOrigin;
    const btVector3 to = rb.getWorldTransform().getOrigin();
    const btVector3 motion = to - from;
    const float length = motion.length();
    if (length <= r.ccdThreshold) return;
    btSphereShape ball(r.ccdRadius);
    MotionSweep sweep(rb, from, to, *dynamics_->getPairCache());
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    // The swept ball's bounds, widened past any margin Bullet gives the shapes it meets.
    const btVector3 reach(r.ccdRadius + 0.1f, r.ccdRadius + 0.1f, r.ccdRadius + 0.1f);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo -= reach;
    hi += reach;
    // A true answer merely costs time, since the full sweep looks at everything; false must mean
    // that no static mesh can be met, because the branch below leaves the meshes out.
    if (StaticMeshMayTouch(lo, hi, from, to, r.ccdRadius)) {
        Sweep(ball, fromPose, toPose, sweep);
    } else {
        // A car running above the road, clear of the barriers: only bodies and other static colliders can be met,
        // so the sweep skips the track meshes' trees (most of its cost) and looks at those alone.
        const float allowed = dynamics_->getDispatchInfo().m_allowedCcdPenetration;
        auto sweepAgainst = [&](btCollisionObject* object) {
            btBroadphaseProxy* handle = object->getBroadphaseHandle();
            if (!handle || !TestAabbAgainstAabb2(lo, hi, handle->m_aabbMin, handle->m_aabbMax)) return;
            // objectQuerySingle goes straight to the shape without asking the filter, so the
            // bounds and the pair rules are checked by hand. All calls share one result object
            // that keeps the closest hit, so the order of the objects does not matter.
            if (!sweep.needsCollision(handle)) return;
            btCollisionWorld::objectQuerySingle(&ball, fromPose, toPose, object, object->getCollisionShape(),
                                                object->getWorldTransform(), sweep, allowed);
        };
        for (const btCollisionObject* o : otherStatics_) sweepAgainst(const_cast<btCollisionObject*>(o));
        for (BodyRecord* b : bodies_)
            if (b != &r && b->proxy.inWorld) sweepAgainst(b->rigid.get());
    }
    if (!sweep.hasHit()) return;
    // Stop where the body's leading face (not its centre) reaches what the ball met; the next step's contact
    // takes the speed off.
    const btVector3 dir = motion / length;
    // Multiplying with the vector on the left applies the transposed basis, which turns the world
    // direction into the body's frame, where localMin and localMax are given.
    const btVector3 local = dir * rb.getWorldTransform().getBasis();
    float lead = 0;
    // Adds up how far the bounds reach along the motion from the centre of mass. For the 1 x 0.5 x
    // 2 half extents above, moving straight along z, lead is 2.
    for (int i = 0; i < 3; ++i) lead += std::max(r.localMin[i] * local[i], r.localMax[i] * local[i]);
    // The ball's front is ccdRadius ahead of the centre, the body's face lead ahead. With a length
    // of 3, a hit at 0.8 and a radius of 0.45, the centre travels 2.4 + 0.45 - 2 = 0.85. A
    // negative result means the face was already there, so the body stays where the step began.
    const float travel = std::clamp(sweep.m_closestHitFraction * length + r.ccdRadius - lead, 0.0f, length);
    btTransform t = rb.getWorldTransform();
    t.setOrigin(from + dir * travel);
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
}

void PhysicsWorld::AfterStep() {
    for (BodyRecord* r : bodies_) {
        if (!r->proxy.inWorld) continue;
        RigidBody& b = *r->body;
        btRigidBody& rb = *r->rigid;
        // Runs first, so the sweep, the spin limit and the transform below never work with
        // non-finite numbers.
        GuardBody(*r);
        if (!b.isKinematic_) ClampFastMotion(*r);
        if (!b.isKinematic_) {
            const float maxW = b.maxAngularVelocity_;
            const btVector3 w = rb.getAngularVelocity();
            // Scales the whole vector, so the axis of spin is kept: a spin of 10 with a limit of 7
            // is multiplied by 0.7. A negative limit switches this off.
            if (maxW >= 0 && w.length2() > maxW * maxW) rb.setAngularVelocity(w * (maxW / w.length()));
        }
        Transform& t = b.transform();
        if (r->interpolate)
            t.SetPreviousWorldPose(r->prevPosition, r->prevRotation);
        else
            t.ClearPreviousWorldPose();
        Vector3 p;
        Quaternion q;
        ObjectPoseFromBody(*r, rb.getWorldTransform(), p, q);
        // A pose that comes back exactly the same is not written, so a resting body does not make
        // its transform look changed.
        if (p != r->prevPosition || q != r->prevRotation) t.SetPositionAndRotation(p, q);
        r->transformVersion = t.version();
        UpdateRidingTriggers(*r);
    }
}

void PhysicsWorld::Step(float dt) {
    // Written as a negated comparison so that NaN is caught along with zero and negative steps. An
    // infinite step is skipped as well, not cut to the maximum.
    if (!(dt > 0) || !std::isfinite(dt)) {
        if (!reportedBadStep_) {
            reportedBadStep_ = true;
            Log::Warning("Physics: skipped a step of " + std::to_string(dt) + " s");
        }
        return;
    }
    // The time cut off is dropped, not caught up: a step of 0.2 s advances the world by 0.05 s.
    // Both warnings share one flag, so a world logs only the first odd step of either sort.
    if (dt > kMaxStep) {
        if (!reportedBadStep_) {
            reportedBadStep_ = true;
            Log::Warning("Physics: a step of " + std::to_string(dt) + " s is too long; stepping " +
                         std::to_string(kMaxStep) + " s instead");
        }
        dt = kMaxStep;
    }
    // The order matters: records become Bullet objects, then layers and moved statics are brought
    // up to date, then body poses are carried in, and only then do the wheels act on them.
    Sync();
    CheckLayersAndMoves();
    BeforeStep(dt);
    for (BodyRecord* r : bodies_)
        if (!r->wheels.empty() && r->proxy.inWorld) vehicles_->Step(*this, *r, dt);
    // Passing dt as both the elapsed time and the fixed step makes Bullet take one substep of
    // exactly that length, with nothing left over for the next call.
    dynamics_->stepSimulation(dt, 1, dt);
    AfterStep();
    // Contacts are only gathered here; the hooks run from DeliverContacts, when the step is
    // complete and the transforms hold their new poses.
    contacts_.Collect(*dispatcher_);
}

void PhysicsWorld::DeliverContacts() {
    contacts_.Deliver();
}

void PhysicsWorld::OnSceneChanged() {
    // Nothing to do: the old scene's components took themselves (and their contacts) out as they went, and objects
    // kept across the load keep touching what they touch.
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!IsFinite(g)) {
        Log::Error("Physics: ignored a non-finite gravity");
        return;
    }
    // Remembered because BodySettingsChanged reads it whenever a body's settings are applied
    // again.
    gravity_ = g;
    dynamics_->setGravity(ToBt(g));
    for (BodyRecord* r : bodies_) {
        // Bullet passes new gravity on to active bodies only, so each body that uses gravity is
        // given it here, and all are woken so that a resting one reacts to the change.
        if (r->body->useGravity_) r->rigid->setGravity(ToBt(g));
        r->rigid->activate(true);
    }
}

}  // namespace engine
