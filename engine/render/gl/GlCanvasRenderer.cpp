/*
 * Uploads the canvas's vertices once per Draw and then issues one draw call per batch, in the
 * canvas's sorted order. The constructor builds the stream buffer around the CanvasVertex layout;
 * Draw sets up the GL state, then gives each batch its own scissor, texture and text flag. The
 * shader program and the textures come from the shared GlDevice. At the end depth writes are on
 * again and blending and scissor are off, while the depth test and face culling stay off for the
 * next pass to set.
 */
#include "engine/render/gl/GlCanvasRenderer.h"

#include <cmath>
#include <cstddef>

#include "engine/render/Canvas2D.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlStreamBuffer.h"

namespace engine {

GlCanvasRenderer::GlCanvasRenderer(GlDevice& device) : device_(device) {
    buffer_ = std::make_unique<GlStreamBuffer>(
        sizeof(CanvasVertex),
        std::initializer_list<GlAttribute>{{0, 2, GL_FLOAT, offsetof(CanvasVertex, position)},
                                           {3, 2, GL_FLOAT, offsetof(CanvasVertex, uv)},
                                           {2, 4, GL_UNSIGNED_BYTE, offsetof(CanvasVertex, color)}});
}

// Defined here, where GlStreamBuffer is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
GlCanvasRenderer::~GlCanvasRenderer() = default;

void GlCanvasRenderer::Draw(Canvas2D& canvas, glm::ivec2 screen) {
    if (canvas.batches().empty() || screen.x <= 0 || screen.y <= 0) return;
    const auto& vertices = canvas.vertices();
    buffer_->Upload(vertices.data(), vertices.size() * sizeof(CanvasVertex));
    GlCanvasProgram& p = device_.canvas;
    p.program.Use();
    SetUniform(p.screen, Vector2(screen));
    SetUniform(p.tex, 0);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (uint32_t index : canvas.SortedBatches()) {
        const CanvasBatch& b = canvas.batches()[index];
        if (b.clipped) {
            if (b.clip.empty()) continue;
            glEnable(GL_SCISSOR_TEST);
            // Rounding outwards keeps partly covered edge pixels: a clip from x 10.3 to 20.2
            // becomes 10 to 21, 11 pixels wide.
            const GLint x0 = static_cast<GLint>(std::floor(b.clip.x)), y0 = static_cast<GLint>(std::floor(b.clip.y));
            const GLint x1 = static_cast<GLint>(std::ceil(b.clip.xMax())),
                        y1 = static_cast<GLint>(std::ceil(b.clip.yMax()));
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, device_.TextureId(b.texture.get()));
        SetUniform(p.text, b.kind == CanvasBatchKind::Text ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
