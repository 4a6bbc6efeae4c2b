#pragma once
// Renderer: the frame-drawing subsystem. RenderSubsystem draws into a window with OpenGL; NullRenderer (headless
// runs) accepts every call and draws nothing. Both keep the screen size, the frame's debug lines and the 2D
// canvas, so the game and the UI never ask which one is running.
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/DebugLines.h"

namespace engine {

class Window;

// A frame read back from the GPU: RGBA bytes, top row first.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // (x, y) from the top-left; zeros outside.
    uint32_t Pixel(int x, int y) const;
};

class Renderer : public Subsystem {
public:
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer created last and still alive (nullptr when there is none).
    static Renderer* Current();

    glm::ivec2 screenSize() const { return size_; }
    virtual Window* window() { return nullptr; }
    // False for the null renderer.
    virtual bool drawsFrames() const = 0;
    // Frames drawn so far.
    uint64_t frameCount() const { return frames_; }

    // Writes the last drawn frame to a PNG file. Returns false, with one logged error, when no frame was drawn,
    // this renderer draws nothing, or the file cannot be written.
    virtual bool Screenshot(const std::string& path) = 0;
    // The last drawn frame; false when there is none.
    virtual bool ReadFrame(FrameImage& out) = 0;

    DebugLines& debugLines() { return lines_; }
    Canvas2D& canvas() { return canvas_; }

    // The last interpolation factor Render was given (for tests).
    float lastAlpha() const { return lastAlpha_; }

protected:
    explicit Renderer(glm::ivec2 size);
    void SetScreenSize(glm::ivec2 size);
    // After a frame: the canvas is emptied and expired debug lines go.
    void FinishFrame(float alpha);

private:
    glm::ivec2 size_;
    DebugLines lines_;
    Canvas2D canvas_;
    uint64_t frames_ = 0;
    float lastAlpha_ = 1;
    Renderer* previous_ = nullptr;
};

}  // namespace engine
