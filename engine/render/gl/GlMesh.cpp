#include "engine/render/gl/GlMesh.h"

namespace engine {

GlMesh::~GlMesh() {
    if (alive.expired()) return;  // the context went first and took the buffers with it
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
}

}  // namespace engine
