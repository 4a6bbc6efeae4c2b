#pragma once
// NullRenderer: the renderer of headless runs. It needs no display or GPU; cameras, meshes, text and the canvas
// all work as far as the game can see (sizes, screen points, layout), and nothing is drawn.
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(glm::ivec2 screenSize = {1280, 720});

    bool drawsFrames() const override { return false; }
    void Render(float alpha) override;
    bool Screenshot(const std::string& path) override;
    bool ReadFrame(FrameImage& out) override;
    // Headless runs may pretend the window changed size (UI layout tests).
    void SetSize(glm::ivec2 size) { SetScreenSize(size); }
};

}  // namespace engine
