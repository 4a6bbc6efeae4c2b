#include "engine/physics/ColliderShape.h"

#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

namespace engine {

ColliderShape::ColliderShape() = default;

ColliderShape::~ColliderShape() {
    // The mesh shape reads the arrays and the edge data: it goes first.
    shape.reset();
    triangleInfo.reset();
    meshInterface.reset();
}

}  // namespace engine
