#pragma once
// RenderSubsystem: the windowed renderer. Each frame every enabled camera draws (cameras with a target texture
// first, then the others by depth), the canvas goes over them, and the picture is shown. Everything draws into
// a frame buffer of the window's size that is kept until the next frame, so Screenshot can save the last frame
// at any time. Below the best quality level the screen's cameras draw into a smaller target (the level's render
// scale) that is stretched over the frame before the canvas. F11 (through WindowEvents) switches between window and
// full screen.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

class Engine;

class RenderSubsystem final : public Renderer {
public:
    // Opens the window and prepares the shaders; nullptr (with one logged error) when that fails.
    static std::unique_ptr<RenderSubsystem> Create(const WindowConfig& config = {});
    // The renderer for this engine: the null renderer when it runs headless, else a window — and when no window
    // can be made, one logged error and the null renderer, so the game still runs.
    static Renderer& Install(Engine& engine, const WindowConfig& config = {});
    ~RenderSubsystem() override;

    bool drawsFrames() const override { return true; }
    Window* window() override;
    void PollInput() override;
    void Render(float alpha) override;
    bool Screenshot(const std::string& path) override;
    bool ReadFrame(FrameImage& out) override;

    // Draw calls of the last frame and meshes uploaded so far (benchmarks).
    int drawCalls() const;
    uint64_t meshUploads() const;
    // The size the screen's cameras drew the last frame at (smaller than the screen below the best quality level).
    glm::ivec2 sceneSize() const;
    // Waits until the GPU has finished the frames given to it (benchmarks time whole frames with it).
    void Finish();

private:
    RenderSubsystem(std::unique_ptr<Window> window, glm::ivec2 size, int msaaSamples);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
