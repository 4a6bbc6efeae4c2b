#pragma once
// Internal to engine/physics (includes Bullet): a collider's built shape and whatever Bullet needs kept alive with it.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

struct btTriangleInfoMap;

namespace engine {

struct ColliderShape {
    ColliderShape();
    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    std::unique_ptr<btCollisionShape> shape;
    // Where the shape sits in the collider object's frame (the collider's centre, scaled).
    btVector3 offset{0, 0, 0};
    // Volume for sharing a body's mass out over its colliders.
    float volume = 0;
    // A static triangle mesh (never part of a moving body).
    bool concave = false;
    // Triangle meshes: the arrays Bullet reads, and the edge data that smooths contacts over internal edges.
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btTriangleInfoMap> triangleInfo;
};

}  // namespace engine
