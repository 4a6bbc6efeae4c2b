#pragma once
// Internal to engine/physics (includes Bullet): the world's collision dispatcher. A pair with a trigger on one side
// only needs to know whether the two shapes overlap: for boxes (a body's compound of boxes included) against boxes
// and against the track's triangle meshes that is answered here with separating-axis tests, and the pair is handed
// to the contact tracker as touching, without Bullet building a contact manifold for it. Every other pair (and
// trigger pairs of other shapes) goes through Bullet as before.
#include <btBulletDynamicsCommon.h>

namespace engine {

class ContactTracker;

class TriggerDispatcher final : public btCollisionDispatcher {
public:
    TriggerDispatcher(btCollisionConfiguration* config, ContactTracker& contacts);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& dispatchInfo,
                                   btDispatcher* dispatcher) override;

    // What a trigger pair's shapes do. `partA` / `partB`: the compound child that overlaps (the lowest), else -1.
    enum class Overlap { Apart, Touching, NotMine };
    static Overlap Test(const btCollisionObject& a, const btCollisionObject& b, int& partA, int& partB);

    // Exact tests (touching counts as overlapping). Boxes are given by their pose and half extents.
    static bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b,
                             const btVector3& halfB);
    static bool BoxMeetsTriangle(const btTransform& box, const btVector3& half, const btVector3 (&triangle)[3]);

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    ContactTracker& contacts_;
};

}  // namespace engine
