#include "engine/render/RenderSubsystem.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/WindowEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GrayscaleEffect.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlCanvasRenderer.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlSceneRenderer.h"

namespace engine {

namespace {

// What the driver tells of the graphics memory, MB (0: it does not say). NVIDIA gives the card's dedicated memory,
// AMD the free texture memory; Mesa and the rest tell nothing through OpenGL itself.
int GraphicsMemoryMB() {
    constexpr GLenum kNvDedicatedKb = 0x9047;     // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
    constexpr GLenum kAtiTextureFreeKb = 0x87FC;  // TEXTURE_FREE_MEMORY_ATI
    GLint kb[4] = {0, 0, 0, 0};
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
        glGetIntegerv(kNvDedicatedKb, kb);
    else if (epoxy_has_gl_extension("GL_ATI_meminfo"))
        glGetIntegerv(kAtiTextureFreeKb, kb);
    while (glGetError() != GL_NO_ERROR) {
    }
    return kb[0] > 0 ? kb[0] / 1024 : 0;
}

}  // namespace

namespace {
// The standard faces' distance fields drawn on threads of their own, one face each; joined before going.
struct FontBakes {
    std::array<std::thread, 3> threads;
    void Start() {
        threads = {std::thread([] { Font::Default()->atlas(); }), std::thread([] { Font::DefaultBold()->atlas(); }),
                   std::thread([] { Font::DefaultMono()->atlas(); })};
    }
    void Join() {
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
    }
    FontBakes() = default;
    FontBakes(FontBakes&&) = default;
    FontBakes& operator=(FontBakes&& other) {
        Join();
        threads = std::move(other.threads);
        return *this;
    }
    ~FontBakes() { Join(); }
};
}  // namespace

struct RenderSubsystem::Impl {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlDevice> device;
    std::unique_ptr<GlSceneRenderer> scene;
    std::unique_ptr<GlCanvasRenderer> canvas;
    std::unique_ptr<GlRenderTarget> frame;           // what the cameras draw into (multisampled when antialiasing)
    std::unique_ptr<GlRenderTarget> resolved;        // the antialiased frame, kept for screenshots
    std::unique_ptr<GlRenderTarget> scratch;         // a grey-scale camera's picture before it is turned grey
    std::unique_ptr<GlRenderTarget> scaled;          // the screen's cameras at the quality level's render scale
    std::unique_ptr<GlRenderTarget> scaledResolved;  // the same, antialiased, ready to be stretched
    glm::ivec2 sceneSize{0, 0};
    std::vector<Camera*> cameras;
    std::vector<uint8_t> readBack;
    bool hasFrame = false;
    int drawCalls = 0;
    int samples = 0;
    // The samples follow the quality level (the window asked for no fixed count, on a graphics card).
    bool samplesFollowQuality = false;
    int maxSamples = 0;
    // Draw the standard faces' distance fields, one face each, from before the window opens while the first
    // scene loads, so the first frame with text does not wait for them (a face not done yet is finished by
    // whoever asks first).
    FontBakes fontBakes;

    GlRenderTarget& shown() { return samples > 1 ? *resolved : *frame; }

    void SortCameras();
    // Copies the finished picture to the window. Drawn as a textured triangle: a framebuffer blit into the
    // window's own buffer can take a slow converting path (tens of milliseconds on Mesa's software rasteriser).
    void Present(glm::ivec2 size);
    void DrawTexture(GLuint texture, float grey);
    // screen: where cameras without a target texture draw, scaled by `scale` from the screen's pixels.
    void DrawCamera(Camera& camera, float alpha, const DebugLines& lines, GlRenderTarget& screen, glm::vec2 scale);
    // The screen cameras' target for this frame: the frame itself, or the scaled one (made ready); nullptr when
    // a target could not be made.
    GlRenderTarget* SceneTarget(glm::ivec2 size);
    // The screen cameras' picture size at the quality level's render scale.
    static glm::ivec2 ScaledSize(glm::ivec2 size);
    // Stretches the scaled picture over the frame.
    void StretchScene(glm::ivec2 size);
};

RenderSubsystem::RenderSubsystem(std::unique_ptr<Window> window, glm::ivec2 size, int msaaSamples)
    : Renderer(size), impl_(std::make_unique<Impl>()) {
    impl_->window = std::move(window);
    impl_->samples = msaaSamples;
}

RenderSubsystem::~RenderSubsystem() {
    impl_->fontBakes.Join();
    if (!impl_->window) return;
    impl_->window->MakeCurrent();
    // GL objects go before the context they live in.
    impl_->scratch.reset();
    impl_->scaled.reset();
    impl_->scaledResolved.reset();
    impl_->resolved.reset();
    impl_->frame.reset();
    impl_->canvas.reset();
    impl_->scene.reset();
    impl_->device.reset();
    impl_->window.reset();
}

std::unique_ptr<RenderSubsystem> RenderSubsystem::Create(const WindowConfig& config) {
    FontBakes bakes;
    bakes.Start();
    std::unique_ptr<Window> window = Window::Create(config);
    if (!window) return nullptr;
    const glm::ivec2 size = window->drawableSize();
    std::unique_ptr<RenderSubsystem> r(new RenderSubsystem(std::move(window), size, config.msaaSamples));
    Impl& im = *r->impl_;
    im.fontBakes = std::move(bakes);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    im.maxSamples = static_cast<int>(maxSamples);
    if (im.samples < 0) {
        const std::string gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const bool software = gpu.find("llvmpipe") != std::string::npos || gpu.find("softpipe") != std::string::npos ||
                              gpu.find("SwiftShader") != std::string::npos;
        im.samplesFollowQuality = !software;
        im.samples = software ? 0 : 4;
    }
    im.samples = std::clamp(im.samples, 0, im.maxSamples);
    QualitySettings::graphicsMemoryMB = GraphicsMemoryMB();
    im.device = std::make_unique<GlDevice>(im.window->gles());
    if (!im.device->ready()) {
        Log::Error("Renderer: the shaders did not build on " + im.window->description());
        return nullptr;
    }
    im.scene = std::make_unique<GlSceneRenderer>(*im.device);
    im.canvas = std::make_unique<GlCanvasRenderer>(*im.device);
    im.frame = im.device->MakeTarget();
    im.resolved = im.device->MakeTarget();
    im.scratch = im.device->MakeTarget();
    im.scaled = im.device->MakeTarget();
    im.scaledResolved = im.device->MakeTarget();
    im.cameras.reserve(16);
    return r;
}

Renderer& RenderSubsystem::Install(Engine& engine, const WindowConfig& config) {
    if (!engine.headless()) {
        if (auto r = Create(config)) return static_cast<Renderer&>(engine.AddSubsystem(std::move(r)));
        Log::Error("Renderer: no window could be opened; the game runs without drawing");
    }
    return static_cast<Renderer&>(engine.AddSubsystem(std::make_unique<NullRenderer>()));
}

Window* RenderSubsystem::window() {
    return impl_->window.get();
}

int RenderSubsystem::drawCalls() const {
    return impl_->drawCalls;
}
glm::ivec2 RenderSubsystem::sceneSize() const {
    return impl_->sceneSize;
}
uint64_t RenderSubsystem::meshUploads() const {
    return impl_->device ? impl_->device->meshUploads() : 0;
}

void RenderSubsystem::Finish() {
    impl_->window->MakeCurrent();
    glFinish();
}

void RenderSubsystem::PollInput() {
    if (WindowEvents::TakeFullscreenToggle()) impl_->window->ToggleFullscreen();
    const glm::ivec2 size = impl_->window->drawableSize();
    if (size.x > 0 && size.y > 0) SetScreenSize(size);
}

void RenderSubsystem::Impl::SortCameras() {
    cameras.assign(RenderRegistry::cameras().begin(), RenderRegistry::cameras().end());
    // Cameras drawing into textures first (the minimap picture must be ready before the screen shows it), then
    // by depth; ties keep the order they were enabled in. Insertion sort: stable and allocation-free.
    auto before = [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    };
    for (size_t i = 1; i < cameras.size(); ++i) {
        Camera* c = cameras[i];
        size_t j = i;
        while (j > 0 && before(c, cameras[j - 1])) {
            cameras[j] = cameras[j - 1];
            --j;
        }
        cameras[j] = c;
    }
}

void RenderSubsystem::Impl::DrawTexture(GLuint texture, float grey) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    device->post.program.Use();
    SetUniform(device->post.tex, 0);
    SetUniform(device->post.grey, grey);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(device->emptyVertexArray());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void RenderSubsystem::Impl::Present(glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    DrawTexture(shown().color, 0.0f);
}

void RenderSubsystem::Impl::DrawCamera(Camera& camera, float alpha, const DebugLines& lines, GlRenderTarget& screen,
                                       glm::vec2 scale) {
    GlRenderTarget* dest = camera.targetTexture ? device->Target(*camera.targetTexture) : &screen;
    if (!dest) return;
    Rect rect = camera.pixelRect();
    if (!camera.targetTexture && scale != glm::vec2(1.0f))
        rect = Rect(std::round(rect.x * scale.x), std::round(rect.y * scale.y), std::round(rect.width * scale.x),
                    std::round(rect.height * scale.y));
    if (rect.empty()) return;
    const GrayscaleEffect* grey = camera.GetComponent<GrayscaleEffect>();
    const bool greyOn = grey && grey->enabled() && grey->intensity > 0;
    if (!greyOn) {
        glBindFramebuffer(GL_FRAMEBUFFER, dest->fbo);
        scene->DrawCamera(camera, rect, alpha, lines);
        drawCalls += scene->lastDrawCalls();
        return;
    }
    const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    if (!scratch->Resize(w, h, true)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, scratch->fbo);
    scene->DrawCamera(camera, Rect(0, 0, rect.width, rect.height), alpha, lines);
    drawCalls += scene->lastDrawCalls() + 1;
    glBindFramebuffer(GL_FRAMEBUFFER, dest->fbo);
    glViewport(static_cast<GLint>(rect.x), static_cast<GLint>(rect.y), w, h);
    DrawTexture(scratch->color, std::min(1.0f, grey->intensity));
}

glm::ivec2 RenderSubsystem::Impl::ScaledSize(glm::ivec2 size) {
    const float s = std::clamp(QualitySettings::Current().renderScale, 0.1f, 1.0f);
    return glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(size) * s)));
}

GlRenderTarget* RenderSubsystem::Impl::SceneTarget(glm::ivec2 size) {
    sceneSize = ScaledSize(size);
    if (sceneSize == size) return frame.get();
    const bool ready = scaled->Resize(sceneSize.x, sceneSize.y, true, samples) &&
                       (samples <= 1 || scaledResolved->Resize(sceneSize.x, sceneSize.y, false));
    if (!ready) {  // drawn at full size instead, which needs the frame's depth
        sceneSize = size;
        if (!frame->Resize(size.x, size.y, true, samples)) return nullptr;
        glBindFramebuffer(GL_FRAMEBUFFER, frame->fbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        return frame.get();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scaled->fbo);
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return scaled.get();
}

void RenderSubsystem::Impl::StretchScene(glm::ivec2 size) {
    GLuint picture = scaled->color;
    if (samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaledResolved->fbo);
        glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, sceneSize.x, sceneSize.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        picture = scaledResolved->color;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frame->fbo);
    glViewport(0, 0, size.x, size.y);
    DrawTexture(picture, 0.0f);
    ++drawCalls;
}

void RenderSubsystem::Render(float alpha) {
    Impl& im = *impl_;
    im.window->MakeCurrent();
    const glm::ivec2 size = im.window->drawableSize();
    if (size.x <= 0 || size.y <= 0) {  // minimised: nothing to draw on
        FinishFrame(alpha);
        return;
    }
    SetScreenSize(size);
    im.drawCalls = 0;
    if (im.samplesFollowQuality && QualitySettings::AppliedMsaaSamples() >= 0)
        im.samples = std::clamp(QualitySettings::AppliedMsaaSamples(), 0, im.maxSamples);
    // The frame has a depth buffer only when the cameras draw into it, not when their picture is drawn smaller
    // and stretched over it (the interface drawn on top tests no depth).
    const bool sceneInFrame = im.ScaledSize(size) == size;
    const bool ready = im.frame->Resize(size.x, size.y, sceneInFrame, im.samples) &&
                       (im.samples <= 1 || im.resolved->Resize(size.x, size.y, false));
    if (ready) {
        glBindFramebuffer(GL_FRAMEBUFFER, im.frame->fbo);
        glViewport(0, 0, size.x, size.y);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        GlRenderTarget* screen = im.SceneTarget(size);
        if (!screen) {
            FinishFrame(alpha);
            return;
        }
        const bool stretch = screen != im.frame.get();
        const glm::vec2 scale = glm::vec2(im.sceneSize) / glm::vec2(size);
        im.SortCameras();
        for (Camera* c : im.cameras) im.DrawCamera(*c, alpha, debugLines(), *screen, scale);
        if (stretch) im.StretchScene(size);

        glBindFramebuffer(GL_FRAMEBUFFER, im.frame->fbo);
        im.canvas->Draw(canvas(), size);

        if (im.samples > 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, im.frame->fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, im.resolved->fbo);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        if (im.window->presentable()) {
            im.Present(size);
            im.window->SwapBuffers();
        } else {
            glFlush();
        }
        im.hasFrame = true;
    }
    FinishFrame(alpha);
}

bool RenderSubsystem::ReadFrame(FrameImage& out) {
    Impl& im = *impl_;
    GlRenderTarget& shown = im.shown();
    if (!im.hasFrame || !shown.fbo) return false;
    im.window->MakeCurrent();
    const int w = shown.width, h = shown.height;
    const size_t row = static_cast<size_t>(w) * 4;
    im.readBack.resize(row * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shown.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, im.readBack.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.width = w;
    out.height = h;
    out.rgba.resize(row * h);
    // OpenGL reads bottom-up; images run top-down. The picture is opaque whatever blending left in alpha.
    for (int y = 0; y < h; ++y) {
        uint8_t* dst = &out.rgba[static_cast<size_t>(y) * row];
        std::copy_n(&im.readBack[static_cast<size_t>(h - 1 - y) * row], row, dst);
        for (int x = 0; x < w; ++x) dst[x * 4 + 3] = 255;
    }
    return true;
}

bool RenderSubsystem::Screenshot(const std::string& path) {
    FrameImage image;
    if (!ReadFrame(image)) {
        Log::Error("Screenshot \"" + path + "\" not taken: no frame has been drawn yet");
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("Screenshot \"" + path + "\" could not be written");
        return false;
    }
    Log::Info("Screenshot saved to " + path);
    return true;
}

}  // namespace engine
