#pragma once
// GlMesh: a mesh's vertex array, vertex buffer (position, normal, colour, uv interleaved) and index buffer, with
// where each submesh starts. Deleted with the mesh, unless its context is already gone.
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/render/GpuResource.h"

namespace engine {

struct GlMesh final : GpuResource {
    ~GlMesh() override;
    GLuint vao = 0, vbo = 0, ebo = 0;
    size_t vboBytes = 0, eboBytes = 0;
    uint32_t version = 0;
    std::vector<uint32_t> offsets;  // first index of each submesh
    std::vector<uint32_t> counts;
    std::weak_ptr<int> alive;
};

}  // namespace engine
