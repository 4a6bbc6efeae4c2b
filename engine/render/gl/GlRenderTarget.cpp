/*
 * Creates and frees a framebuffer with its colour and optional depth attachment. Resize keeps what
 * it has when size, depth and sample count already match; otherwise it calls Release and builds
 * everything anew, so the old picture is lost. Release also serves the destructor and the clean-up
 * after a refused framebuffer. Handles and size go back to zero together, which makes the next
 * Resize build again.
 */
#include "engine/render/gl/GlRenderTarget.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

GlRenderTarget::~GlRenderTarget() {
    Release();
}

// Once the device is gone its GL names mean nothing, so they are only forgotten. A weak_ptr that
// was never set also counts as expired, so alive must be assigned before the first Resize.
void GlRenderTarget::Release() {
    if (!alive.expired()) {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
    fbo = color = colorBuffer = depth = 0;
    width = height = samples = 0;
}

bool GlRenderTarget::Resize(int w, int h, bool withDepth, int sampleCount) {
    // 0 and 1 both mean a plain texture, so they are stored as 0 and switching between them
    // rebuilds nothing.
    sampleCount = sampleCount > 1 ? sampleCount : 0;
    if (w == width && h == height && fbo && (depth != 0) == withDepth && samples == sampleCount) return true;
    Release();
    width = w;
    height = h;
    samples = sampleCount;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (samples) {
        glGenRenderbuffers(1, &colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    } else {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (samples)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Framebuffer 0 is bound from here on, whatever was bound before, so a caller in the middle of
    // drawing has to bind its own again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("Renderer: a " + std::to_string(w) + "x" + std::to_string(h) + " render target could not be made");
        Release();
    }
    return ok;
}

}  // namespace engine
