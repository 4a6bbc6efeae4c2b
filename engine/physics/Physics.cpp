/*
 * Forwards each static call to the world of whichever PhysicsSubsystem is current, looked up
 * afresh on every call so that no world pointer outlives its engine. Queries and settings take
 * different routes through the two helpers below: a query without a world quietly returns a
 * fallback, while a setting logs that it had no effect.
 */
#include "engine/physics/Physics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
PhysicsWorld* World() {
    PhysicsSubsystem* s = PhysicsSubsystem::Current();
    return s ? &s->world() : nullptr;
}

// Only the setters come through here. World() stays silent because queries may be made every
// frame, and a log line from each would flood.
PhysicsWorld* WorldForSetting() {
    PhysicsWorld* w = World();
    if (!w) Log::Error("Physics: no physics subsystem is installed; the setting is ignored");
    return w;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask) {
    PhysicsWorld* w = World();
    return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask);
}

bool Physics::RayMeetsBodyBounds(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 const RigidBody* except) {
    PhysicsWorld* w = World();
    return w && w->RayMeetsBodyBounds(origin, direction, maxDistance, except);
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = World();
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* w = WorldForSetting()) w->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Layers are bit positions in a 32-bit mask, so 32 or -1 would have no bit; the call stops
    // before the matrix is touched.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Error("Physics: IgnoreLayerCollision needs layers 0 .. 31, got " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    if (PhysicsWorld* w = WorldForSetting()) w->layers().SetIgnore(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World();
    // Without a world a freshly made matrix answers, so callers see the default rules and not a
    // blanket yes or no.
    return w ? w->layers().Ignores(layerA, layerB) : LayerCollisionMatrix().Ignores(layerA, layerB);
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    PhysicsWorld* w = World();
    return w ? w->layers().MaskOf(layer) : LayerCollisionMatrix().MaskOf(layer);
}

}  // namespace engine
