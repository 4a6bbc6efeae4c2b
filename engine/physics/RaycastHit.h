#pragma once
// RaycastHit: the first thing a ray or sphere cast met.
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<RigidBody> rigidbody;     // null for static geometry
    Ref<SceneObject> gameObject;  // the collider's object
    Ref<SceneObject> root;        // the top of the collider's object's hierarchy (the racer, for a car part)
    int layer = 0;                // the collider's object's layer
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    int triangleIndex = -1;  // for triangle meshes
};

}  // namespace engine
