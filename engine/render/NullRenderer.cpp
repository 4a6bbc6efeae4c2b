/*
 * Completes each frame through FinishFrame without drawing, and reports failure whenever pixels
 * are asked for.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

namespace engine {

NullRenderer::NullRenderer(glm::ivec2 screenSize) : Renderer(screenSize) {}

void NullRenderer::Render(float alpha) {
    FinishFrame(alpha);
}

bool NullRenderer::Screenshot(const std::string& path) {
    Log::Error("Screenshot \"" + path + "\" not taken: headless runs draw nothing");
    return false;
}

bool NullRenderer::ReadFrame(FrameImage& out) {
    // Emptied so an earlier image can't pass for this frame.
    out = FrameImage{};
    return false;
}

}  // namespace engine
