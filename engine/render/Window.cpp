/*
 * Opens an SDL window with an OpenGL context and wraps the calls made on it afterwards. Create
 * loads SDL, starts video, then tries both kinds of context in the preferred order, recording in
 * Impl what it has acquired. The destructor reads the same record, so a failure part-way is undone
 * by dropping the unfinished object. Most later methods pass straight to SDL and rely on the
 * window that a successful Create leaves in place.
 */
#include "engine/render/Window.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/input/WindowEvents.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool gles = false;
    bool vsync = false;
    bool offscreenDriver = false;
    std::string description;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

// Releases in reverse order of creation: context, window, video system. Each step is guarded
// because Create may have failed before reaching it.
Window::~Window() {
    if (impl_->context) sdl::SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) sdl::SDL_DestroyWindow(impl_->window);
    if (impl_->videoStarted) sdl::SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
// Must run before the window is created, since SDL chooses the window's pixel format from these
// attributes. The reset clears what an earlier attempt asked for.
void RequestContext(bool gles) {
    sdl::SDL_GL_ResetAttributes();
    sdl::SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                             gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    sdl::SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl::SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    sdl::SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Every picture is drawn in the renderer's own frame buffers and only copied to the window: its buffer needs
    // no depth.
    sdl::SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    sdl::SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl::SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl::SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowConfig& config) {
    std::unique_ptr<Window> w(new Window());
    Impl& im = *w->impl_;
    // Comes before the other SDL calls. If it fails, the destructor finds nothing recorded and
    // calls nothing in SDL.
    if (std::string missing; !sdl::Load(missing)) {
        Log::Error("Window: " + missing);
        return nullptr;
    }
    if (sdl::SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: the video system did not start: ") + sdl::SDL_GetError());
        return nullptr;
    }
    // Set after the start succeeded, so the destructor does not stop a video system this window
    // never started.
    im.videoStarted = true;
    const char* driver = sdl::SDL_GetCurrentVideoDriver();
    im.offscreenDriver = driver && std::string(driver) == "offscreen";
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Each dimension falls back on its own: 0 × 600 opens as 1280 × 600.
    const int width = config.width > 0 ? config.width : 1280;
    const int height = config.height > 0 ? config.height : 720;
    std::string firstError;
    // Desktop OpenGL first unless asked otherwise; a phone-style system offers only ES.
    const bool order[2] = {config.preferGles, !config.preferGles};
    for (bool gles : order) {
        RequestContext(gles);
        im.window = sdl::SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, flags);
        if (im.window) im.context = sdl::SDL_GL_CreateContext(im.window);
        if (im.context) {
            im.gles = gles;
            break;
        }
        // Keeps the error of the preferred kind of context, and reads it before destroying the
        // window, which could replace SDL's message.
        if (firstError.empty()) firstError = sdl::SDL_GetError();
        if (im.window) sdl::SDL_DestroyWindow(im.window);
        // Cleared so that the destructor does not destroy the same window again when both attempts
        // fail.
        im.window = nullptr;
    }
    if (!im.context) {
        Log::Error("Window: no OpenGL 3.3 or OpenGL ES 3.0 context could be made: " + firstError);
        return nullptr;
    }
    // The version strings and the swap interval below both need a current context.
    sdl::SDL_GL_MakeCurrent(im.window, im.context);
    im.description = std::string(im.gles ? "OpenGL ES " : "OpenGL ") +
                     reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->SetVSync(config.vsync);
    const glm::ivec2 s = w->size();
    // Announces the starting size, in screen units rather than pixels.
    WindowEvents::NotifyResized(s.x, s.y);
    return w;
}

glm::ivec2 Window::size() const {
    int x = 0, y = 0;
    sdl::SDL_GetWindowSize(impl_->window, &x, &y);
    return {x, y};
}

glm::ivec2 Window::drawableSize() const {
    int x = 0, y = 0;
    sdl::SDL_GL_GetDrawableSize(impl_->window, &x, &y);
    return {x, y};
}

bool Window::fullscreen() const {
    return (sdl::SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetFullscreen(bool on) {
    // Skips the switch when the window is already in the wanted state, which makes repeated calls
    // harmless.
    if (on == fullscreen()) return;
    if (sdl::SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Window: could not switch full screen: ") + sdl::SDL_GetError());
}

void Window::SetScreenSaverAllowed(bool allowed) {
    if (allowed)
        sdl::SDL_EnableScreenSaver();
    else
        sdl::SDL_DisableScreenSaver();
}

bool Window::vsync() const {
    return impl_->vsync;
}

// The stored flag tells what was accepted, not what was asked: if both intervals are refused,
// vsync() returns false. Turning it off skips both attempts and sets interval 0. SDL applies the
// interval to the current context, so this window's context must be current.
void Window::SetVSync(bool on) {
    // Adaptive vsync first (tears rather than stalls when a frame is late), then plain.
    impl_->vsync = on && (sdl::SDL_GL_SetSwapInterval(-1) == 0 || sdl::SDL_GL_SetSwapInterval(1) == 0);
    if (!on) sdl::SDL_GL_SetSwapInterval(0);
}

void Window::SetTitle(std::string_view title) {
    // A string_view need not end in a zero byte, which SDL expects, hence the temporary string.
    sdl::SDL_SetWindowTitle(impl_->window, std::string(title).c_str());
}

bool Window::gles() const {
    return impl_->gles;
}
const std::string& Window::description() const {
    return impl_->description;
}

bool Window::presentable() const {
    // The window flags are read on each call, so hiding or showing the window later counts; the
    // driver check was settled in Create.
    return !impl_->offscreenDriver && (sdl::SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_SHOWN) &&
           !(sdl::SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_HIDDEN);
}

void Window::MakeCurrent() {
    // OpenGL calls go to the context current on the calling thread, so this must precede drawing
    // if another context was made current.
    sdl::SDL_GL_MakeCurrent(impl_->window, impl_->context);
}
void Window::SwapBuffers() {
    sdl::SDL_GL_SwapWindow(impl_->window);
}

}  // namespace engine
