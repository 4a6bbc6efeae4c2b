#pragma once
// RenderTexture: a texture a camera draws into (the minimap) and the UI shows. It has no CPU pixels.
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture final : public Texture {
public:
    // Sizes below 1 are raised to 1.
    RenderTexture(int width, int height, bool depthBuffer = true);

    bool isRenderTarget() const override { return true; }
    bool hasDepthBuffer() const { return depth_; }

    static std::shared_ptr<RenderTexture> Create(int width, int height, bool depthBuffer = true) {
        return std::make_shared<RenderTexture>(width, height, depthBuffer);
    }

private:
    bool depth_;
};

}  // namespace engine
