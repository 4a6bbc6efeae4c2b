/*
 * Holds what renderers share: constructing one makes it current and resets the scene look, and
 * FinishFrame closes a frame by counting it and clearing the canvas.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
Renderer* g_current = nullptr;
}

uint32_t FrameImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    // Red is the lowest byte, so opaque red gives 0xFF0000FF; the cast keeps alpha of 128 or more
    // out of an int's sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

Renderer::Renderer(glm::ivec2 size) : size_(size) {
    previous_ = g_current;
    g_current = this;
    canvas_.SetSize(size);
    RenderSettings::Reset();
}

Renderer::~Renderer() {
    if (g_current == this) g_current = previous_;
}

Renderer* Renderer::Current() {
    return g_current;
}

void Renderer::SetScreenSize(glm::ivec2 size) {
    size_ = size;
    canvas_.SetSize(size);
}

void Renderer::FinishFrame(float alpha) {
    ++frames_;
    lastAlpha_ = alpha;
    canvas_.Clear();
    lines_.Expire(Time::unscaledTime());
}

}  // namespace engine
