#pragma once
// Internal to engine/physics: turns the contacts Bullet holds after a step into enter / stay / exit events and
// delivers them after the step. Pairs are kept per pair of proxies (a compound body is one proxy), sorted by the
// proxies' serial numbers, so events come out in the same order on every run. Buffers are kept between steps:
// a steady race allocates nothing here.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

class btDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
struct Proxy;

class ContactTracker {
public:
    ContactTracker();

    // During a step: a trigger pair found overlapping without a contact manifold (see PairDispatcher), with
    // the compound parts that overlap (-1 for none). BeginTouches starts the step's list.
    void BeginTouches() { touches_.clear(); }
    void AddTouch(Proxy* a, Proxy* b, int partA, int partB) { touches_.push_back({a, b, partA, partB}); }
    // After a step: reads every contact manifold and the touches and works out what began, went on and ended.
    void Collect(btDispatcher& dispatcher);
    // Calls the hooks for what Collect found.
    void Deliver();
    // A proxy is leaving the world for good: its pairs end without any event.
    void Forget(int serial);
    void Clear();

    size_t activePairCount() const { return active_.size(); }

private:
    enum class EventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

    struct Pair {
        uint64_t key = 0;
        Proxy* a = nullptr;  // lower serial
        Proxy* b = nullptr;
        bool trigger = false;
        int partA = -1, partB = -1;  // compound children that touched
        Ref<Collider> colliderA, colliderB;
        Collision contactsForA;  // contact data seen from a (normals from b towards a)
        int order = 0;           // manifold order within the step (stable merge)
    };
    struct Event {
        EventType type;
        Ref<Collider> self;
        Ref<Collider> other;
        Ref<SceneObject> selfObject;
        Ref<SceneObject> selfBodyObject;  // null when the same as selfObject or static
        Collision collision;
    };

    struct Touch {
        Proxy* a;
        Proxy* b;
        int partA, partB;
    };

    void Gather(btPersistentManifold& m, int order);
    void GatherTouch(const Touch& t, int order);
    void MergeScratch();
    void Emit(EventType type, Pair& p);
    void EmitSide(EventType type, const Pair& p, bool sideA);
    static void Call(EventType type, SceneObject& target, Collider& other, const Collision& collision);

    std::vector<Touch> touches_;
    std::vector<Pair> active_;   // sorted by key
    std::vector<Pair> scratch_;  // this step, one entry per manifold
    std::vector<Pair> next_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;
};

}  // namespace engine
