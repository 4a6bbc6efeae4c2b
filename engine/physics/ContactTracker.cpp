/*
 * Works out which pairs of proxies began, kept on or stopped touching in a step, and calls the
 * matching hooks. BeginTouches and AddTouch run during the step, then Collect, then Deliver.
 * Collect gathers manifolds and touches into scratch_, merges them by key and walks the result
 * against active_, the pairs of the step before, queueing up to two events per pair, one for each
 * side. active_ must stay sorted by key, and it holds raw Proxy pointers, so Forget has to run
 * before a proxy is freed.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {
// Bullet keeps contact points a little past touching; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;

// Orders pairs by a, then by b: serials 3 and 7 give 0x0000000300000007. The cast of b to 32
// unsigned bits keeps a negative value from spreading into a's half.
uint64_t PairKey(int a, int b) {
    return (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b);
}

RigidBody* BodyOf(const Proxy* p) {
    return p && p->body ? p->body->body : nullptr;
}

// Static geometry has no body and counts as standing still.
btVector3 PreStepVelocity(const Proxy* p) {
    return p && p->body ? p->body->preLinear : btVector3(0, 0, 0);
}
}  // namespace

ContactTracker::ContactTracker() {
    // Room for a full grid of cars touching the road, the barriers, the track's triggers and each other, so that a
    // pile-up late in a race does not make the lists grow.
    constexpr size_t kPairs = 256;
    touches_.reserve(kPairs);
    active_.reserve(kPairs);
    scratch_.reserve(kPairs);
    next_.reserve(kPairs);
    // Each pair can queue one event for each of its two sides.
    events_.reserve(2 * kPairs);
    delivering_.reserve(2 * kPairs);
}

// Pairs dropped here get no exit event. delivering_ is left alone, so a hook that leads here does
// not pull the list from under Deliver.
void ContactTracker::Clear() {
    touches_.clear();
    active_.clear();
    scratch_.clear();
    next_.clear();
    events_.clear();
}

// Reads the serial through the proxy pointers, so both proxies of each active pair must still
// exist. The removal keeps the remaining pairs in key order, which Collect's walk needs.
void ContactTracker::Forget(int serial) {
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [serial](const Pair& p) { return p.a->serial == serial || p.b->serial == serial; }),
                  active_.end());
}

// Adds at most one entry to scratch_ for a manifold, and none when all its points are farther
// apart than the limit.
void ContactTracker::Gather(btPersistentManifold& m, int order) {
    Proxy* p0 = PhysicsWorld::ProxyOf(m.getBody0());
    Proxy* p1 = PhysicsWorld::ProxyOf(m.getBody1());
    if (!p0 || !p1 || !p0->inWorld || !p1->inWorld) return;
    const bool trigger = p0->trigger() || p1->trigger();
    // A trigger needs a distance of zero or less, while solid shapes count as touching up to a
    // centimetre apart.
    const float limit = trigger ? 0.0f : kTouchDistance;
    // Bullet may hold the two bodies in either order. Putting the lower serial first gives a pair
    // the same key in each step.
    const bool swap = p0->serial > p1->serial;

    Pair* entry = nullptr;
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& pt = m.getContactPoint(i);
        if (pt.getDistance() > limit) continue;
        if (!entry) {
            scratch_.emplace_back();
            entry = &scratch_.back();
            entry->a = swap ? p1 : p0;
            entry->b = swap ? p0 : p1;
            entry->key = PairKey(entry->a->serial, entry->b->serial);
            entry->trigger = trigger;
            entry->order = order;
            // The parts come from the first point within the limit; later points add only contact
            // data.
            entry->partA = swap ? pt.m_index1 : pt.m_index0;
            entry->partB = swap ? pt.m_index0 : pt.m_index1;
            entry->contactsForA.ClearContacts();
            entry->contactsForA.impulse = Vector3(0.0f);
        }
        // Bullet's normal points from body 1 towards body 0.
        const btVector3 normalForA = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
        ContactPoint cp;
        cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = FromBt(normalForA);
        cp.separation = pt.getDistance();
        entry->contactsForA.AddContact(cp);
        // The sum goes on after AddContact has started to drop points beyond kMaxContacts, so the
        // impulse can cover more points than the hook sees.
        entry->contactsForA.impulse += FromBt(normalForA * pt.getAppliedImpulse());
    }
}

// Such a touch has no contact points, so its entry carries only the pair and its parts, with no
// contacts and no impulse.
void ContactTracker::GatherTouch(const Touch& t, int order) {
    if (!t.a->inWorld || !t.b->inWorld) return;
    const bool swap = t.a->serial > t.b->serial;
    Pair& entry = scratch_.emplace_back();
    entry.a = swap ? t.b : t.a;
    entry.b = swap ? t.a : t.b;
    entry.key = PairKey(entry.a->serial, entry.b->serial);
    entry.trigger = true;
    entry.order = order;
    entry.partA = swap ? t.partB : t.partA;
    entry.partB = swap ? t.partA : t.partB;
    entry.contactsForA.ClearContacts();
    entry.contactsForA.impulse = Vector3(0.0f);
}

void ContactTracker::MergeScratch() {
    std::sort(scratch_.begin(), scratch_.end(),
              [](const Pair& x, const Pair& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    // A compound touching something through several parts gives several manifolds: one pair.
    size_t out = 0;
    // Compacts in place, with out as the number of pairs kept. Keys 5, 5, 9 end as 5, 9: the
    // second 5 is folded into the first, and 9 moves down one slot. The lowest order comes first
    // among equal keys, so its parts are the ones kept.
    for (size_t i = 0; i < scratch_.size(); ++i) {
        if (out > 0 && scratch_[out - 1].key == scratch_[i].key) {
            Pair& into = scratch_[out - 1];
            for (const ContactPoint& cp : scratch_[i].contactsForA.contacts()) into.contactsForA.AddContact(cp);
            into.contactsForA.impulse += scratch_[i].contactsForA.impulse;
            continue;
        }
        if (out != i) scratch_[out] = scratch_[i];
        ++out;
    }
    scratch_.resize(out);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    scratch_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m && m->getNumContacts() > 0) Gather(*m, i);
    }
    // Numbered after the manifolds, so a pair that has both keeps the parts from its manifold.
    for (size_t i = 0; i < touches_.size(); ++i) GatherTouch(touches_[i], count + static_cast<int>(i));
    MergeScratch();

    next_.clear();
    size_t i = 0, j = 0;
    // Walks two lists sorted by key side by side. With 2 and 5 active and 5 and 8 found now, 2
    // gets an exit, 5 a stay and 8 an enter, and next_ ends as 5, 8.
    while (i < active_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < active_.size() && active_[i].key < scratch_[j].key)) {
            Emit(active_[i].trigger ? EventType::TriggerExit : EventType::CollisionExit, active_[i]);
            ++i;
            continue;
        }
        Pair& now = scratch_[j];
        const bool continuing = i < active_.size() && active_[i].key == now.key;
        if (continuing) {
            // Keep the parts reported on entry while they exist.
            now.colliderA = active_[i].colliderA ? active_[i].colliderA : Ref<Collider>();
            now.colliderB = active_[i].colliderB ? active_[i].colliderB : Ref<Collider>();
            ++i;
        }
        // Empty for a new pair, or when the collider reported earlier is gone; the part touching
        // now then names one.
        if (!now.colliderA) {
            ColliderRecord* r = PhysicsWorld::ColliderAt(now.a->object, now.partA);
            now.colliderA = r ? Ref<Collider>(r->collider) : Ref<Collider>();
        }
        if (!now.colliderB) {
            ColliderRecord* r = PhysicsWorld::ColliderAt(now.b->object, now.partB);
            now.colliderB = r ? Ref<Collider>(r->collider) : Ref<Collider>();
        }
        const EventType type = now.trigger ? (continuing ? EventType::TriggerStay : EventType::TriggerEnter)
                                           : (continuing ? EventType::CollisionStay : EventType::CollisionEnter);
        Emit(type, now);
        next_.push_back(now);
        ++j;
    }
    // next_ was filled in key order, so active_ stays sorted, and the swap keeps both buffers for
    // the next step.
    active_.swap(next_);
}

void ContactTracker::Emit(EventType type, Pair& p) {
    EmitSide(type, p, true);
    EmitSide(type, p, false);
}

// Queues the event as one side sees it, or nothing if either collider no longer exists.
void ContactTracker::EmitSide(EventType type, const Pair& p, bool sideA) {
    const Proxy* selfProxy = sideA ? p.a : p.b;
    const Proxy* otherProxy = sideA ? p.b : p.a;
    Collider* self = (sideA ? p.colliderA : p.colliderB).get();
    Collider* other = (sideA ? p.colliderB : p.colliderA).get();
    if (!self || !other) return;
    SceneObject* bodyObject = nullptr;
    // Left null when the body sits on the collider's own object, or its components would hear the
    // event twice.
    if (RigidBody* body = BodyOf(selfProxy); body && &body->gameObject() != &self->gameObject())
        bodyObject = &body->gameObject();
    // A stay nobody listens for (every component there leaves the hook as it is) is not gathered at all.
    if (type == EventType::TriggerStay || type == EventType::CollisionStay) {
        const bool trigger = type == EventType::TriggerStay;
        auto listens = [trigger](const SceneObject* o) {
            if (!o) return false;
            for (const auto& c : o->components())
                if (c && !(trigger ? c->noTriggerStay_ : c->noCollisionStay_)) return true;
            return false;
        };
        if (!listens(&self->gameObject()) && !listens(bodyObject)) return;
    }

    events_.emplace_back();
    Event& ev = events_.back();
    ev.type = type;
    ev.self = self;
    ev.other = other;
    ev.selfObject = &self->gameObject();
    ev.selfBodyObject = bodyObject;

    Collision& c = ev.collision;
    c.collider = other;
    c.rigidbody = BodyOf(otherProxy);
    c.gameObject = &other->gameObject();
    c.relativeVelocity = FromBt(PreStepVelocity(selfProxy) - PreStepVelocity(otherProxy));
    c.ClearContacts();
    const bool exiting = type == EventType::TriggerExit || type == EventType::CollisionExit;
    // An ended pair comes from the step before, so its stored contacts and impulse are out of date
    // and are not passed on.
    if (exiting) {
        c.impulse = Vector3(0.0f);
        return;
    }
    // Contact data is stored as seen from a, so b gets the impulse and the normals reversed;
    // points and separations are the same for both.
    c.impulse = sideA ? p.contactsForA.impulse : -p.contactsForA.impulse;
    for (ContactPoint cp : p.contactsForA.contacts()) {
        if (!sideA) cp.normal = -cp.normal;
        c.AddContact(cp);
    }
}

// A hook may destroy objects or change the component list, so the target, the other collider and
// the list's size are looked up again before each call, and the walk goes by index because an
// iterator could be left dangling.
void ContactTracker::Call(EventType type, SceneObject& target, Collider& other, const Collision& collision) {
    Ref<SceneObject> alive(&target);
    Ref<Collider> otherAlive(&other);
    for (size_t i = 0;; ++i) {
        SceneObject* t = alive.get();
        if (!t || !otherAlive || i >= t->components().size()) return;
        Component* c = t->components()[i].get();
        if (!c) continue;
        switch (type) {
            case EventType::TriggerEnter:
                c->OnTriggerEnter(other);
                break;
            case EventType::TriggerStay:
                c->OnTriggerStay(other);
                break;
            case EventType::TriggerExit:
                c->OnTriggerExit(other);
                break;
            case EventType::CollisionEnter:
                c->OnCollisionEnter(collision);
                break;
            case EventType::CollisionStay:
                c->OnCollisionStay(collision);
                break;
            case EventType::CollisionExit:
                c->OnCollisionExit(collision);
                break;
        }
    }
}

void ContactTracker::Deliver() {
    // Hooks may not add events (they run outside the step), but keep the list being walked apart anyway.
    delivering_.swap(events_);
    events_.clear();
    for (Event& ev : delivering_) {
        // The collider's own object hears the event first, then its body's. Both references are
        // resolved again for each target, since a hook on the first may have destroyed the second
        // or the other collider.
        for (const Ref<SceneObject>* target : {&ev.selfObject, &ev.selfBodyObject}) {
            SceneObject* t = target->get();
            Collider* other = ev.other.get();
            if (t && other) Call(ev.type, *t, *other, ev.collision);
        }
    }
    // Drops the references but keeps the buffer, which the next swap hands to events_.
    delivering_.clear();
}

}  // namespace engine
