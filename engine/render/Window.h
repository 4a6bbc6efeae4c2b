#pragma once
// Window: the game's window and its OpenGL context (3.3 core, or OpenGL ES 3.0 where that is what the system
// offers). Resizable; full screen on request (F11 toggles it, see RenderSubsystem); vsync on or off. With
// SDL_VIDEODRIVER=offscreen it needs no display at all.
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct WindowConfig {
    std::string title = "Brontal Race";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    // Antialiasing samples per pixel for the picture (0 or 1: none). -1: 4 on a graphics card, none on a
    // software rasteriser (where four samples cost about three times the frame time).
    int msaaSamples = -1;
    // Created hidden (tests and benchmarks that only read the picture back).
    bool hidden = false;
    // Ask for OpenGL ES 3.0 first, as a phone gives it (desktop OpenGL is the fallback).
    bool preferGles = false;
};

class Window {
public:
    // Opens the window; on failure logs one error saying why and returns nullptr.
    static std::unique_ptr<Window> Create(const WindowConfig& config = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size in screen units, and in pixels (they differ on high-density displays).
    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;
    bool fullscreen() const;
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    bool vsync() const;
    void SetVSync(bool on);
    void SetTitle(std::string_view title);
    // Whether the desktop may blank the screen or lock it while the window is up.
    void SetScreenSaverAllowed(bool allowed);

    // The context is OpenGL ES (shaders take the ES header).
    bool gles() const;
    // "OpenGL 4.5 (Core Profile) Mesa ..., llvmpipe"
    const std::string& description() const;

    // Someone can see it: shown, and not on the offscreen video driver. Pictures nobody can see are not copied
    // to the window (they are still drawn, and screenshots still work).
    bool presentable() const;

    void MakeCurrent();
    void SwapBuffers();

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
