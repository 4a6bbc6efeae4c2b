#pragma once
// GlRenderTarget: a framebuffer with a colour texture and (optionally) a depth buffer: render textures, the
// frame every camera draws into, and the grey-scale pass's scratch picture.
#include <epoxy/gl.h>

#include <memory>

#include "engine/render/GpuResource.h"

namespace engine {

struct GlRenderTarget final : GpuResource {
    ~GlRenderTarget() override;
    // (Re)makes the buffers at this size; false when the driver refuses the framebuffer. With samples > 1 the
    // colour is a multisampled buffer (no texture: resolve it into another target to read it).
    bool Resize(int width, int height, bool depth, int samples = 0);
    void Release();
    GLuint fbo = 0, color = 0, colorBuffer = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    std::weak_ptr<int> alive;
};

}  // namespace engine
