#pragma once
// Physics: queries and settings of the running physics world (the one of the current engine's
// PhysicsSubsystem). Without a physics subsystem queries hit nothing and settings are ignored with an error.
#include <cstdint>
#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class RigidBody;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The first collider along the ray (trigger volumes are never hit). direction need not be unit length.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kAll);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kAll);
    // The first collider a ball of this radius meets moving along the ray. Colliders already overlapping the ball at
    // the start are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, uint32_t layerMask = LayerMask::kAll);

    // Whether the ray passes through the bounds of some rigid body other than `except`. False means a Raycast
    // along it (any layers) cannot hit a body: a check far cheaper than the cast, for casts that only care about
    // bodies.
    static bool RayMeetsBodyBounds(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                   const RigidBody* except = nullptr);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // The layer collision matrix. By default every layer meets every layer, except that "IgnoreCollision" meets
    // neither "Default" (the racers) nor itself: respawning and ghost vehicles drive on the ground through everyone.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // The layers that objects on `layer` meet, as a mask.
    static uint32_t GetLayerCollisionMask(int layer);
};

}  // namespace engine
