#pragma once
// GlTexture: a texture object holding a Texture's pixels; deleted with the texture unless its context is gone.
#include <epoxy/gl.h>

#include <memory>

#include "engine/render/GpuResource.h"

namespace engine {

struct GlTexture final : GpuResource {
    ~GlTexture() override;
    GLuint id = 0;
    uint32_t version = 0;
    std::weak_ptr<int> alive;
};

}  // namespace engine
