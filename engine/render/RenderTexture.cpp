/*
 * Sets up a texture for drawing into: RGBA8, no mipmaps, clamped at its edges.
 */
#include "engine/render/RenderTexture.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, bool depthBuffer)
    : Texture(width, height, TextureFormat::RGBA8, false), depth_(depthBuffer) {
    mipmaps = false;
    wrapMode = TextureWrapMode::Clamp;
}

}  // namespace engine
