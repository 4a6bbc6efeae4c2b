#pragma once
// GlDevice: what one OpenGL context holds for the renderer — the compiled programs with their uniform
// locations, and the GPU copies of meshes and textures, made or refreshed when the resource changed.
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlTexture.h"

namespace engine {

class Mesh;
class Texture;
class RenderTexture;

// Uniforms shared by the programs that draw into the world.
struct GlWorldUniforms {
    GLint viewProj = -1, camPos = -1, fogColor = -1, fog = -1;
    void Find(const GlProgram& p);
};

struct GlLitProgram {
    GlProgram program;
    GlWorldUniforms world;
    GLint model, normalMatrix, texST, color, emission, tex, flags, sunDir, sunColor, ambient;
};
struct GlParticleProgram {
    GlProgram program;
    GlWorldUniforms world;
    GLint tex, color, additive;
};
struct GlTextProgram {
    GlProgram program;
    GlWorldUniforms world;
    GLint model, tex, color;
};
struct GlLineProgram {
    GlProgram program;
    GLint viewProj;
};
struct GlSkyProgram {
    GlProgram program;
    GLint invViewProj, camPos, top, horizon, bottom, toSun, sunColor, sun;
};
struct GlPostProgram {
    GlProgram program;
    GLint tex, grey;
};
struct GlCanvasProgram {
    GlProgram program;
    GLint screen, tex, text;
};

class GlDevice {
public:
    explicit GlDevice(bool gles);
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // All programs built.
    bool ready() const { return ready_; }
    bool gles() const { return gles_; }

    // The mesh's buffers, uploaded first when it changed; nullptr for a mesh without triangles.
    GlMesh* Prepare(const Mesh& mesh);
    // The texture object to sample: render textures give their colour, nullptr gives plain white.
    GLuint TextureId(const Texture* texture);
    // A render texture's framebuffer (made or resized as needed); nullptr when the driver refuses it.
    GlRenderTarget* Target(const RenderTexture& texture);
    // A target this renderer owns (the frame, scratch pictures), tied to this context.
    std::unique_ptr<GlRenderTarget> MakeTarget();

    GLuint emptyVertexArray() const { return emptyVao_; }
    // Meshes uploaded so far (each upload counts once).
    uint64_t meshUploads() const { return meshUploads_; }

    GlLitProgram lit;
    GlParticleProgram particles;
    GlTextProgram text;
    GlLineProgram lines;
    GlSkyProgram sky;
    GlPostProgram post;
    GlCanvasProgram canvas;

private:
    template <class T>
    T* Own(const GpuResource* g) const {
        return g && g->deviceId == id_ ? static_cast<T*>(const_cast<GpuResource*>(g)) : nullptr;
    }
    void Upload(const Mesh& mesh, GlMesh& gpu);
    void Upload(const Texture& texture, GlTexture& gpu);

    bool gles_;
    bool ready_ = false;
    uint64_t id_;
    std::shared_ptr<int> alive_;
    GLuint emptyVao_ = 0;
    GLuint white_ = 0;
    uint64_t meshUploads_ = 0;
    std::vector<float> staging_;
    std::vector<uint32_t> indexStaging_;
};

}  // namespace engine
