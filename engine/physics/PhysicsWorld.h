#pragma once
// Internal to engine/physics (includes Bullet): the Bullet world behind the physics components, and the records
// that tie each component to its Bullet objects. Game code uses RigidBody, the colliders and Physics instead.
//
// Proxies: every Bullet collision object is one Proxy. A body's solid colliders make one compound proxy; each static
// collider and each trigger (static or riding on a body) is a proxy of its own. Proxies carry a serial number in
// creation order, which orders events and keys contact pairs.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class RigidBody;
class WheelCollider;
class PhysicsWorld;
struct BodyRecord;
struct ColliderRecord;
struct ClosestRay;
class GridTriangleMeshShape;

struct Proxy {
    enum class Kind { Body, Static, Trigger };
    Kind kind = Kind::Static;
    int serial = 0;
    btCollisionObject* object = nullptr;
    BodyRecord* body = nullptr;          // Body: this body; Trigger: the body it rides on (or null)
    ColliderRecord* collider = nullptr;  // Static and Trigger: its collider
    int layer = 0;
    bool inWorld = false;
    bool dynamic() const;  // a body that the solver moves
    bool movable() const;  // on a body at all (dynamic or kinematic)
    bool trigger() const { return kind == Kind::Trigger; }
};

struct ColliderRecord {
    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;
    std::unique_ptr<ColliderShape> shape;
    BodyRecord* body = nullptr;  // the body it is part of or rides on
    int childIndex = -1;         // solid part of a body: index in the compound
    bool pending = true;         // needs placing (static, trigger or body part)
    uint32_t transformVersion = 0;
    // Static colliders and triggers.
    Proxy ownProxy;
    std::unique_ptr<btCollisionObject> ownObject;
    btTransform offsetInBody = btTransform::getIdentity();  // triggers riding on a body
};

struct BodyRecord {
    PhysicsWorld* world = nullptr;
    RigidBody* body = nullptr;
    Proxy proxy;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderRecord*> parts;     // solid colliders, in compound order
    std::vector<ColliderRecord*> triggers;  // triggers riding on this body
    std::vector<WheelCollider*> wheels;
    bool dirty = true;              // compound or mass properties need rebuilding
    Vector3 centerOfMass{0, 0, 0};  // in the object's frame
    Vector3 inertia{1, 1, 1};
    uint32_t transformVersion = 0;
    // Pending MovePosition / MoveRotation.
    bool hasMovePosition = false, hasMoveRotation = false;
    // The object's pose before the current step, for drawing in between; false after a teleport.
    Vector3 prevPosition{0, 0, 0};
    Quaternion prevRotation{1, 0, 0, 0};
    bool interpolate = false;
    Vector3 movePosition{0, 0, 0};
    Quaternion moveRotation{1, 0, 0, 0};
    // Velocities and pose before the current step (collision relative velocities, interpolation).
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};
    btVector3 preOrigin{0, 0, 0};
    // Sweeping fast motion: ball radius, the motion per step that needs it, the body's bounds about its centre.
    float ccdRadius = 0, ccdThreshold = 0;
    btVector3 localMin{0, 0, 0}, localMax{0, 0, 0};
    // The last state that was finite, to go back to.
    btTransform lastGood = btTransform::getIdentity();
    btVector3 lastGoodLinear{0, 0, 0}, lastGoodAngular{0, 0, 0};
    bool reportedBadState = false;
};

struct WheelRayHit {
    float fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    const btCollisionObject* object = nullptr;
    ColliderRecord* collider = nullptr;
};

class VehicleSolver;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Component registration (from OnEnable / OnDisable).
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void BodySettingsChanged(BodyRecord& r);  // kinematic, gravity, constraints
    void MarkBodyDirty(BodyRecord& r);        // mass or centre of mass: rebuilt at the next sync
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);

    // Brings Bullet up to date with the components (new, changed, moved, re-layered). Cheap when nothing changed.
    void Sync();
    void Step(float dt);
    void DeliverContacts();
    void OnSceneChanged();

    // Queries (PhysicsWorldQueries.cpp): the nearest solid along a ray or a swept sphere, within the layer mask.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, uint32_t mask);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit, float maxDistance,
                    uint32_t mask);
    bool RayMeetsBodyBounds(const Vector3& origin, const Vector3& direction, float maxDistance,
                            const RigidBody* except);
    // A wheel's feel for the ground: skips its own body and its triggers.
    bool WheelRay(const BodyRecord& own, const btVector3& from, const btVector3& to, uint32_t mask, WheelRayHit& out);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    LayerCollisionMatrix& layers() { return layers_; }

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    // Heap allocations made for Bullet in this process (see BulletHeap).
    static uint64_t LibraryAllocations();
    // The collider a Bullet hit or contact refers to (compound children by index).
    static ColliderRecord* ColliderAt(const btCollisionObject* object, int childIndex);
    static Proxy* ProxyOf(const btCollisionObject* object);
    const std::vector<BodyRecord*>& bodies() const { return bodies_; }

    // Object pose <-> Bullet pose of a body (whose Bullet frame sits at the centre of mass).
    static btTransform BodyTransformFromObject(const BodyRecord& r, const Vector3& p, const Quaternion& q);
    static void ObjectPoseFromBody(const BodyRecord& r, const btTransform& t, Vector3& p, Quaternion& q);

private:
    void PlaceCollider(ColliderRecord& r);
    void UnplaceCollider(ColliderRecord& r);
    void BuildBody(BodyRecord& r);
    void AddToWorld(Proxy& p);
    void RemoveFromWorld(Proxy& p);
    void Refilter(Proxy& p);
    void WakeAround(const btCollisionObject& object);
    int FilterGroup(const Proxy& p) const;
    int FilterMask(const Proxy& p) const;
    void ResolveWheel(WheelCollider& w);
    void DetachWheels(BodyRecord& r);
    void DetachParts(BodyRecord& r);
    BodyRecord* FindBodyFor(const Collider& c) const;
    void CheckLayersAndMoves();
    void BeforeStep(float dt);
    void AfterStep();
    void GuardBody(BodyRecord& r);
    void ClampFastMotion(BodyRecord& r);
    // `beforeStep`: just before Bullet steps (which refreshes the bounds of active objects itself).
    void UpdateRidingTriggers(BodyRecord& r, bool beforeStep = false);
    // Every ray query: the static meshes through the grid, then whatever else the ray's bounds pass through.
    void CastRay(const btVector3& from, const btVector3& to, ClosestRay& cb);
    // Bullet's convexSweepTest, with the track meshes swept through their column grids.
    void Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
               btCollisionWorld::ConvexResultCallback& cb);
    void RefreshStatics();
    // False when no static mesh has a triangle within the world box lo..hi that a ball of `radius` swept from..to
    // could come near (the box holds the sweep and more).
    bool StaticMeshMayTouch(const btVector3& lo, const btVector3& hi, const btVector3& from, const btVector3& to,
                            float radius);
    void FillHit(const btCollisionObject* object, int childIndex, const btVector3& point, const btVector3& normal,
                 float distance, int triangleIndex, RaycastHit& hit) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;  // registration order
    std::vector<std::unique_ptr<BodyRecord>> bodyStore_;
    std::vector<BodyRecord*> bodies_;     // registration order
    std::vector<WheelCollider*> wheels_;  // registration order
    std::vector<WheelCollider*> pendingWheels_;
    bool pending_ = false;  // something to place or rebuild
    int nextSerial_ = 1;
    Vector3 gravity_{0, -9.81f, 0};
    LayerCollisionMatrix layers_;
    uint32_t layersRevision_ = 0;
    ContactTracker contacts_;
    std::unique_ptr<VehicleSolver> vehicles_;
    bool reportedBadStep_ = false;
    // Static colliders for rays and sweeps: triangle meshes (cast through their grids) and the rest; listed again
    // when statics come, go or move.
    struct StaticMesh {
        const btCollisionObject* object;
        const GridTriangleMeshShape* shape;
        bool unmoved;  // stands at the world's origin, unturned: its frame is the world's
    };
    std::vector<StaticMesh> staticMeshes_;
    std::vector<const btCollisionObject*> otherStatics_;
    uint32_t staticsRevision_ = 1;
    uint32_t staticsBuilt_ = 0;
};

}  // namespace engine
