#pragma once
// Internal to engine/physics (includes Bullet): the world's collision dispatcher, which answers two kinds of pair
// more cheaply than Bullet's own contact generation would:
// - A pair with a trigger on one side only needs to know whether the two shapes overlap: for boxes (a body's
//   compound of boxes included) against boxes and against the track's triangle meshes that is answered here with
//   separating-axis tests, and the pair is handed to the contact tracker as touching, without Bullet building a
//   contact manifold for it.
// - A moving body against a track mesh, with no contact between them, whose boxes have no triangle anywhere near:
//   Bullet would walk each box against the mesh, find no triangle and change nothing, so the step skips it. (Only
//   once Bullet has made the pair's algorithms, so its manifolds come in the same order as ever.)
// Every other pair goes through Bullet as before.
#include <btBulletDynamicsCommon.h>

namespace engine {

class ContactTracker;

class PairDispatcher final : public btCollisionDispatcher {
public:
    PairDispatcher(btCollisionConfiguration* config, ContactTracker& contacts);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& dispatchInfo,
                                   btDispatcher* dispatcher) override;

    // A compound with more parts than this is left to Bullet (a car has two or three boxes).
    static constexpr int kMaxParts = 16;

    // What a trigger pair's shapes do. `partA` / `partB`: the compound child that overlaps (the lowest), else -1.
    enum class Overlap { Apart, Touching, NotMine };
    static Overlap Test(const btCollisionObject& a, const btCollisionObject& b, int& partA, int& partB);

    // Exact tests (touching counts as overlapping). Boxes are given by their pose and half extents.
    static bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b,
                             const btVector3& halfB);
    static bool BoxMeetsTriangle(const btTransform& box, const btVector3& half, const btVector3 (&triangle)[3]);

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    // True when Bullet's contact generation for a body against a track mesh would find no triangle near any of the
    // body's parts and change nothing (`algorithm`: the pair's, made by Bullet).
    bool NothingNear(btCollisionAlgorithm& algorithm, const btCollisionObject& body,
                     const btCollisionObject& meshObject);

    // Bounds that stay put for a whole narrowphase pass, worked out once each in it: every body meets each track
    // mesh in a pair of its own.
    struct MeshBounds {
        const btCollisionObject* object;
        btVector3 lo, hi;
        bool atOrigin;
    };
    struct PartBounds {
        btTransform pose;  // in the world
        btVector3 lo, hi;  // as Bullet takes them
    };
    struct BodyParts {
        const btCollisionObject* object;
        int count;
        PartBounds parts[kMaxParts];
    };
    MeshBounds BoundsOf(const btCollisionObject& meshObject, const btCollisionShape& mesh);
    // Null when the body has more parts than are kept.
    const BodyParts* PartsOf(const btCollisionObject& body, const btCompoundShape& compound);

    ContactTracker& contacts_;
    btManifoldArray manifolds_;  // scratch for looking into a pair's manifolds
    static constexpr int kMaxKept = 16;
    MeshBounds meshes_[kMaxKept];
    int meshCount_ = 0;
    BodyParts bodies_[kMaxKept];
    int bodyCount_ = 0;
};

}  // namespace engine
