#pragma once
// GlCanvasRenderer: draws the frame's Canvas2D batches over the bound framebuffer, in sort order, each clipped by
// a scissor rectangle when it has one.
#include <glm/vec2.hpp>
#include <memory>

namespace engine {

class Canvas2D;
class GlDevice;
class GlStreamBuffer;

class GlCanvasRenderer {
public:
    explicit GlCanvasRenderer(GlDevice& device);
    ~GlCanvasRenderer();
    GlCanvasRenderer(const GlCanvasRenderer&) = delete;
    GlCanvasRenderer& operator=(const GlCanvasRenderer&) = delete;

    void Draw(Canvas2D& canvas, glm::ivec2 screen);

private:
    GlDevice& device_;
    std::unique_ptr<GlStreamBuffer> buffer_;
};

}  // namespace engine
