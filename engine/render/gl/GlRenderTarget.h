#pragma once
// GlRenderTarget: a framebuffer with a colour texture and (optionally) a depth buffer: render textures, the
// frame every camera draws into, and the grey-scale pass's scratch picture.
#include <epoxy/gl.h>

#include <memory>

#include "engine/render/GpuResource.h"

namespace engine {

struct GlRenderTarget final : GpuResource {
    ~GlRenderTarget() override;
    // (Re)makes the buffers at this size; false when the driver refuses the framebuffer.
    bool Resize(int width, int height, bool depth);
    void Release();
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::weak_ptr<int> alive;
};

}  // namespace engine
