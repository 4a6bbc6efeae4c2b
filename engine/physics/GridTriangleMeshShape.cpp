#include "engine/physics/GridTriangleMeshShape.h"

namespace engine {

GridTriangleMeshShape::GridTriangleMeshShape(btStridingMeshInterface* mesh, const std::vector<btVector3>& vertices,
                                             const std::vector<int>& indices)
    : btBvhTriangleMeshShape(mesh, true, true) {
    grid_.Build(vertices, indices);
}

void GridTriangleMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                                const btVector3& aabbMax) const {
    grid_.ForEachInBox(aabbMin, aabbMax,
                       [callback](const btVector3& a, const btVector3& b, const btVector3& c, int index) {
                           btVector3 triangle[3] = {a, b, c};
                           callback->processTriangle(triangle, 0, index);
                       });
}

}  // namespace engine
