/*
 * Builds the shader programs for one GL context, looks up their uniforms, and keeps the GPU copies
 * of meshes, textures and render targets in step with their sources. Prepare, TextureId and Target
 * share one pattern: Own accepts a copy only if this device made it, otherwise a new one is
 * attached to the resource, and a version or size comparison decides whether to fill it again.
 * Copies hold alive_ weakly, so they can outlive the device without calling GL. Check ready()
 * first: the locations and the white texture are set only when all programs build.
 */
#include "engine/render/gl/GlDevice.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlShaderSources.h"

namespace engine {
namespace {
// Ids are not reused within the process, so a GPU copy left by an earlier device cannot pass for
// this one's, as it might if device addresses were compared.
uint64_t g_nextDeviceId = 1;
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, colour 4, uv 2

// Expects the vertex array and its vertex buffer to be bound already, because
// glVertexAttribPointer records the current GL_ARRAY_BUFFER in the current vertex array. With 3,
// 3, 4 and 2 components the attributes start at floats 0, 3, 6 and 10, which is bytes 0, 12, 24
// and 40 of a 48-byte stride.
void SetupMeshLayout() {
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLuint comps[4] = {3, 3, 4, 2};
    size_t offset = 0;
    for (GLuint loc = 0; loc < 4; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, static_cast<GLint>(comps[loc]), GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += comps[loc];
    }
}
// A fresh static buffer of `bytes` bound at `target`, filled by write(T*) through a mapping (through a
// passing copy when the driver will not map it).
template <class T, class Write>
void FillBuffer(GLenum target, size_t bytes, const Write& write) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STATIC_DRAW);
    if (bytes == 0) return;
    void* mapped =
        glMapBufferRange(target, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (mapped) {
        write(static_cast<T*>(mapped));
        // glUnmapBuffer returns false when the contents were lost while mapped; the whole buffer
        // is then written again below. So write may run twice and must give the same data both
        // times.
        if (glUnmapBuffer(target)) return;
    }
    std::vector<T> copy(bytes / sizeof(T));
    write(copy.data());
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), copy.data());
}

}  // namespace

void GlWorldUniforms::Find(const GlProgram& p) {
    viewProj = p.Location("u_viewProj");
    camPos = p.Location("u_camPos");
    fogColor = p.Location("u_fogColor");
    fog = p.Location("u_fog");
}

GlDevice::GlDevice(bool gles) : gles_(gles), id_(g_nextDeviceId++), alive_(std::make_shared<int>(0)) {
    using namespace GlShaderSources;
    // Uses &= rather than &&, so that a failing program does not keep the later ones from
    // compiling and logging their own errors.
    bool ok = true;
    ok &= lit.program.Build("Lit", kLitVertex, kLitFragment, gles);
    ok &= particles.program.Build("Particles", kParticleVertex, kParticleFragment, gles);
    ok &= text.program.Build("Text", kTextVertex, kTextFragment, gles);
    ok &= lines.program.Build("Lines", kLineVertex, kLineFragment, gles);
    ok &= sky.program.Build("Sky", kSkyVertex, kSkyFragment, gles);
    ok &= post.program.Build("Grayscale", kFullscreenVertex, kPostFragment, gles);
    ok &= canvas.program.Build("Canvas", kCanvasVertex, kCanvasFragment, gles);
    ready_ = ok;
    if (!ok) return;

    const GlProgram& l = lit.program;
    lit.world.Find(l);
    lit.model = l.Location("u_model");
    lit.normalMatrix = l.Location("u_normalMatrix");
    lit.texST = l.Location("u_texST");
    lit.color = l.Location("u_color");
    lit.emission = l.Location("u_emission");
    lit.tex = l.Location("u_tex");
    lit.flags = l.Location("u_flags");
    lit.sunDir = l.Location("u_sunDir");
    lit.sunColor = l.Location("u_sunColor");
    lit.ambient = l.Location("u_ambient");

    particles.world.Find(particles.program);
    particles.tex = particles.program.Location("u_tex");
    particles.color = particles.program.Location("u_color");
    particles.additive = particles.program.Location("u_additive");

    text.world.Find(text.program);
    text.model = text.program.Location("u_model");
    text.tex = text.program.Location("u_tex");
    text.color = text.program.Location("u_color");

    lines.viewProj = lines.program.Location("u_viewProj");

    const GlProgram& s = sky.program;
    sky.invViewProj = s.Location("u_invViewProj");
    sky.camPos = s.Location("u_camPos");
    sky.top = s.Location("u_top");
    sky.horizon = s.Location("u_horizon");
    sky.bottom = s.Location("u_bottom");
    sky.toSun = s.Location("u_toSun");
    sky.sunColor = s.Location("u_sunColor");
    sky.sun = s.Location("u_sun");

    post.tex = post.program.Location("u_tex");
    post.grey = post.program.Location("u_grey");

    canvas.screen = canvas.program.Location("u_screen");
    canvas.tex = canvas.program.Location("u_tex");
    canvas.text = canvas.program.Location("u_text");

    // A core profile refuses to draw with no vertex array bound, even when the shader reads no
    // attributes; the sky pass binds this one.
    glGenVertexArrays(1, &emptyVao_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The handles are zero when the constructor stopped at a failed program. The program members are
// destroyed after this body, so the context must stay current until the destructor ends.
GlDevice::~GlDevice() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (white_) glDeleteTextures(1, &white_);
    alive_.reset();  // resources still held by meshes and textures now skip their GL deletes
}

// The caller owns the target. The weak reference has to be set before Resize makes any handles, or
// Release would take the context for gone and skip the deletes.
std::unique_ptr<GlRenderTarget> GlDevice::MakeTarget() {
    auto t = std::make_unique<GlRenderTarget>();
    t->deviceId = id_;
    t->alive = alive_;
    return t;
}

// Returns a pointer to a copy the mesh owns, so it is good only while the mesh keeps that copy.
// Meshes that released their arrays skip the version check, as there is nothing left to upload
// from.
GlMesh* GlDevice::Prepare(const Mesh& mesh) {
    GlMesh* gpu = Own<GlMesh>(mesh.gpu());
    if (mesh.arraysReleased()) {
        // Only the graphics copy is left: drawn from it, or not at all on another context.
        static bool told = false;
        if (!gpu && !told) {
            told = true;
            Log::Error("Mesh \"" + mesh.name + "\" kept no arrays and cannot be drawn on a new graphics context");
        }
        return gpu;
    }
    if (mesh.vertexCount() == 0 || mesh.indexCount() == 0) return nullptr;
    if (!gpu) {
        auto fresh = std::make_unique<GlMesh>();
        fresh->deviceId = id_;
        fresh->alive = alive_;
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ebo);
        glBindVertexArray(fresh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
        SetupMeshLayout();
        // The element buffer binding is part of the vertex array's state, so it has to happen
        // before the array is unbound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ebo);
        glBindVertexArray(0);
        gpu = fresh.get();
        mesh.SetGpu(std::move(fresh));
    }
    if (gpu->version != mesh.version()) Upload(mesh, *gpu);
    return gpu;
}

void GlDevice::Upload(const Mesh& mesh, GlMesh& gpu) {
    const size_t n = static_cast<size_t>(mesh.vertexCount());
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& col = mesh.colors();
    const auto& uv = mesh.uv();
    const bool hasN = nrm.size() == n, hasC = col.size() == n, hasUv = uv.size() == n;
    if ((!nrm.empty() && !hasN) || (!col.empty() && !hasC) || (!uv.empty() && !hasUv))
        Log::Warning("Mesh \"" + mesh.name + "\": an array does not match its " + std::to_string(n) +
                     " vertices and is ignored");
    // Both writers go only forwards and never read from out, which may point at write-only mapped
    // memory. Normals default to up, colours to white and uvs to zero when their array is empty or
    // of the wrong length.
    auto writeVertices = [&](float* out) {
        for (size_t i = 0; i < n; ++i, out += kFloatsPerVertex) {
            const Vector3 nn = hasN ? nrm[i] : Vector3(0, 1, 0);
            const Color cc = hasC ? col[i] : Color::White();
            const Vector2 tt = hasUv ? uv[i] : Vector2(0.0f);
            const float v[kFloatsPerVertex] = {pos[i].x, pos[i].y, pos[i].z, nn.x, nn.y, nn.z,
                                               cc.r,     cc.g,     cc.b,     cc.a, tt.x, tt.y};
            std::copy(v, v + kFloatsPerVertex, out);
        }
    };
    auto writeIndices = [&](uint32_t* out) {
        for (int s = 0; s < mesh.subMeshCount(); ++s)
            out = std::copy_n(mesh.triangles(s).data(), mesh.triangles(s).size(), out);
    };
    size_t indices = 0;
    gpu.offsets.resize(mesh.subMeshCount());
    gpu.counts.resize(mesh.subMeshCount());
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.triangles(s);
        gpu.offsets[s] = static_cast<uint32_t>(indices);
        // A trailing partial triangle is left out of the count but still stored, so the next
        // offset has to include it: submeshes of 7 and 6 indices get offsets 0 and 7, counts 6 and
        // 6, and 13 indices in all.
        gpu.counts[s] = static_cast<uint32_t>(tris.size() - tris.size() % 3);
        indices += tris.size();
    }
    const size_t vbytes = n * kFloatsPerVertex * sizeof(float), ibytes = indices * sizeof(uint32_t);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    if (mesh.isDynamic()) {
        // Rewritten often: through buffers kept here, into GPU buffers reused while they are big enough.
        staging_.resize(n * kFloatsPerVertex);
        writeVertices(staging_.data());
        indexStaging_.resize(indices);
        writeIndices(indexStaging_.data());
        // vboBytes is the allocated size, not the size in use. A mesh that shrinks from 100 to 60
        // vertices keeps its 4800 bytes and rewrites the first 2880, and the new counts keep draws
        // within the new indices.
        if (vbytes <= gpu.vboBytes) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), staging_.data());
        } else {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), staging_.data(), GL_DYNAMIC_DRAW);
            gpu.vboBytes = vbytes;
        }
        if (ibytes <= gpu.eboBytes) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indexStaging_.data());
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), indexStaging_.data(),
                         GL_DYNAMIC_DRAW);
            gpu.eboBytes = ibytes;
        }
    } else {
        // Written straight into fresh GPU buffers: no copy of a big mesh stays behind on this side.
        FillBuffer<float>(GL_ARRAY_BUFFER, vbytes, writeVertices);
        FillBuffer<uint32_t>(GL_ELEMENT_ARRAY_BUFFER, ibytes, writeIndices);
        gpu.vboBytes = vbytes;
        gpu.eboBytes = ibytes;
    }
    glBindVertexArray(0);
    gpu.version = mesh.version();
    ++meshUploads_;
}

void GlDevice::Upload(const Texture& texture, GlTexture& gpu) {
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Rows are packed without padding: an R8 row 5 pixels wide is 5 bytes, where the default
    // alignment of 4 would make GL step by 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool r8 = texture.format() == TextureFormat::R8;
    glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, texture.width(), texture.height(), 0, r8 ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    const bool point = texture.filterMode == FilterMode::Point;
    const bool mips = texture.mipmaps && !point;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point  ? GL_NEAREST
                    : mips ? GL_LINEAR_MIPMAP_LINEAR
                           : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.version = texture.version();
}

// Resize returns at once when size and depth setting match. After a refusal the empty target stays
// attached to the texture, so the next call tries again.
GlRenderTarget* GlDevice::Target(const RenderTexture& texture) {
    GlRenderTarget* gpu = Own<GlRenderTarget>(texture.gpu());
    if (!gpu) {
        auto fresh = MakeTarget();
        gpu = fresh.get();
        texture.SetGpu(std::move(fresh));
    }
    return gpu->Resize(texture.width(), texture.height(), texture.hasDepthBuffer()) ? gpu : nullptr;
}

// May bind other textures to the active unit while creating or uploading, so callers have to fetch
// the id before they bind it for drawing.
GLuint GlDevice::TextureId(const Texture* texture) {
    if (!texture) return white_;
    if (texture->isRenderTarget()) {
        GlRenderTarget* t = Target(static_cast<const RenderTexture&>(*texture));
        return t ? t->color : white_;
    }
    GlTexture* gpu = Own<GlTexture>(texture->gpu());
    if (!gpu) {
        auto fresh = std::make_unique<GlTexture>();
        fresh->deviceId = id_;
        fresh->alive = alive_;
        glGenTextures(1, &fresh->id);
        gpu = fresh.get();
        texture->SetGpu(std::move(fresh));
    }
    if (gpu->version != texture->version()) Upload(*texture, *gpu);
    return gpu->id;
}

}  // namespace engine
