/*
 * Draws the registered meshes, texts and particles as one camera sees them, then the debug lines.
 * DrawCamera runs it all: MakeView fixes the matrices and culling planes, Gather turns visible
 * objects into sorted items, and the opaque items, sky, translucent items and lines follow in that
 * order. The steps share view_, the sun and fog fields, the item lists and boundProgram_, so the
 * helpers depend on what ran before them. For cameras that ask for it, still meshes are drawn into
 * a kept picture, which is copied in until its fingerprint or size changes.
 */
#include "engine/render/gl/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Fnv1a.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlStreamBuffer.h"

namespace engine {
namespace {
constexpr size_t kParticleFloats = 9;  // position 3, colour 4, uv 2
constexpr size_t kLineFloats = 7;      // position 3, colour 4

const Material& DefaultMaterial() {
    static const Material m;
    return m;
}

// Both blended modes weight the source colour by its alpha. Additive leaves the target's alpha
// alone, while alpha mode accumulates it: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The range test comes first because shifting a 32-bit value by a negative count, or by 32 and
// more, is undefined. Mask 5 lets layers 0 and 2 through.
bool InMask(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}
}  // namespace

GlSceneRenderer::GlSceneRenderer(GlDevice& device) : device_(device) {
    particleBuffer_ = std::make_unique<GlStreamBuffer>(
        kParticleFloats * sizeof(float),
        std::initializer_list<GlAttribute>{
            {0, 3, GL_FLOAT, 0}, {2, 4, GL_FLOAT, 3 * sizeof(float)}, {3, 2, GL_FLOAT, 7 * sizeof(float)}});
    lineBuffer_ = std::make_unique<GlStreamBuffer>(
        kLineFloats * sizeof(float),
        std::initializer_list<GlAttribute>{{0, 3, GL_FLOAT, 0}, {2, 4, GL_FLOAT, 3 * sizeof(float)}});
    opaque_.reserve(512);
    translucent_.reserve(256);
    particleVertices_.reserve(6 * kParticleFloats * 1024);
    lineVertices_.reserve(2 * kLineFloats * 1024);
}

GlSceneRenderer::~GlSceneRenderer() = default;

void GlSceneRenderer::MakeView(const Camera& camera, float alpha) {
    const Matrix4 world = camera.RenderMatrix(alpha);
    view_.view = Camera::ViewMatrix(world);
    view_.projection = camera.ProjectionMatrix();
    view_.viewProj = view_.projection * view_.view;
    view_.position = Vector3(world[3]);
    view_.forward = glm::normalize(Vector3(world[2]));
    // The axes are rebuilt by cross products, so they come out at right angles even from a skewed
    // matrix; with up (0,1,0) and forward (0,0,1), right is (1,0,0). Particles and camera-facing
    // text are spread along them.
    view_.right = glm::normalize(glm::cross(Vector3(world[1]), view_.forward));
    view_.up = glm::cross(view_.forward, view_.right);
    view_.orthographic = camera.orthographic;
    view_.mask = camera.cullingMask;
    const Matrix4& m = view_.viewProj;
    // glm stores columns, so row i gathers the i-th entry of each. In clip space a point is inside
    // when x, y and z lie between -w and w, and each plane is one side of that test: row 3 plus
    // row 0 means w + x >= 0. The planes are not normalised, which is enough for Visible, as it
    // looks only at the sign.
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    view_.planes[0] = row(3) + row(0);
    view_.planes[1] = row(3) - row(0);
    view_.planes[2] = row(3) + row(1);
    view_.planes[3] = row(3) - row(1);
    view_.planes[4] = row(3) + row(2);
    view_.planes[5] = row(3) - row(2);
}

// Tests the box corner that lies farthest along each plane's normal. For the plane x >= -1, a box
// at x -3 with extent 1 gives -3 + 1 + 1 = -1 and is out, while at x -2 it gives 0 and stays. A
// box just outside a frustum edge can still pass, which costs a draw but loses nothing.
bool GlSceneRenderer::Visible(const Vector3& c, const Vector3& e) const {
    for (const Vector4& p : view_.planes) {
        const Vector3 n(p);
        if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0) return false;
    }
    return true;
}

void GlSceneRenderer::DrawCamera(const Camera& camera, const Rect& vp, float alpha, const DebugLines& lines) {
    drawCalls_ = 0;
    // Other passes bind their programs without updating this field, so its value from the last
    // call cannot be relied on.
    boundProgram_ = nullptr;
    const GLint x = static_cast<GLint>(vp.x), y = static_cast<GLint>(vp.y);
    const GLsizei w = static_cast<GLsizei>(vp.width), h = static_cast<GLsizei>(vp.height);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);

    MakeView(camera, alpha);
    Light* sun = RenderSettings::ActiveSun();
    sunDir_ = sun ? Vec::Normalized(sun->direction()) : Vector3(0, -1, 0);
    sunColor_ = sun ? sun->color.rgb() * sun->intensity : Vector3(0.0f);
    // A map seen from straight above is not "far away": orthographic cameras see no fog.
    fogOn_ = RenderSettings::fog && !camera.orthographic;

    Gather(alpha);
    const bool still = CopyStillPicture(camera, x, y, w, h);
    // A copied picture already brings its own colour and depth, so clearing now would erase it.
    const bool sky = !still && Clear(camera);
    SetWorldUniforms();
    SetOpaqueState();
    for (const Item& item : opaque_)
        if (!(still && item.still)) DrawMeshItem(item);
    // Drawn after the opaque items, so the depth test can reject the sky behind them, and before
    // the translucent ones, which blend with it.
    if (sky) DrawSky();

    // Translucent items are tested against the opaque depth but write none, so one of them cannot
    // cut away another drawn after it.
    glDepthMask(GL_FALSE);
    if (!particleVertices_.empty())
        particleBuffer_->Upload(particleVertices_.data(), particleVertices_.size() * sizeof(float));
    for (const Item& item : translucent_) {
        switch (item.kind) {
            case ItemKind::Mesh:
                DrawMeshItem(item);
                break;
            case ItemKind::Text:
                DrawTextItem(item);
                break;
            case ItemKind::Particles:
                DrawParticleItem(item);
                break;
        }
    }
    DrawLines(lines);

    glDepthMask(GL_TRUE);
    SetBlend(BlendMode::Opaque);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlSceneRenderer::SetOpaqueState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // clockwise seen from the front, as the meshes are wound
    SetBlend(BlendMode::Opaque);
}

// The pointer goes into stills_, so it holds only until the next call, which may erase or add
// entries. A new entry's target has width 0, and the size test in CopyStillPicture then forces a
// first drawing.
GlSceneRenderer::StillPicture* GlSceneRenderer::StillPictureFor(const Camera& camera) {
    // Pictures of cameras that are gone go first (there are one or two at most).
    std::erase_if(stills_, [](const StillPicture& s) { return !Object::Alive(s.camera); });
    for (StillPicture& s : stills_)
        if (s.camera == camera.id()) return &s;
    StillPicture& made = stills_.emplace_back();
    made.camera = camera.id();
    made.target = device_.MakeTarget();
    return &made;
}

// Needs view_, the sun fields and opaque_ to be filled in. Meshes, materials and textures are
// added by address, which does not change when they are edited, so mesh and texture versions and
// the material's fields go in as well. Order counts too: still items that change places give a new
// value.
uint64_t GlSceneRenderer::StillFingerprint(const Camera& camera, GLsizei w, GLsizei h) const {
    Fnv1a hash;  // over the bytes of everything that shows
    auto add = [&hash](const auto& value) { hash.Add(value); };
    add(w);
    add(h);
    add(view_.viewProj);
    add(camera.backgroundColor);
    add(sunDir_);
    add(sunColor_);
    add(RenderSettings::ambientLight);
    add(fogOn_);
    add(RenderSettings::fogColor);
    add(RenderSettings::fogStartDistance);
    add(RenderSettings::fogEndDistance);
    for (const Item& item : opaque_) {
        if (!item.still) continue;
        const Material& m = *item.material;
        add(item.source);
        add(item.mesh);
        add(item.mesh->version);
        add(item.submesh);
        add(item.model);
        add(item.material);
        add(m.shader().get());
        add(m.color);
        add(m.emission);
        add(m.mainTextureScale);
        add(m.mainTextureOffset);
        add(m.useVertexColors);
        add(m.flatShading);
        add(m.mainTexture.get());
        add(m.mainTexture ? m.mainTexture->version() : 0u);
    }
    return hash.value;
}

// Brings the still meshes' colour and depth into the current target, redrawing the kept picture
// first if its fingerprint or size is out of date. On true the caller must neither clear nor draw
// the still items again; on false it does both. Depth is copied so that still meshes can hide the
// moving ones behind them.
bool GlSceneRenderer::CopyStillPicture(const Camera& camera, GLint x, GLint y, GLsizei w, GLsizei h) {
    // Only where a copy gives exactly the picture drawn afresh: a plain texture target (never multisampled) that
    // the camera clears to one colour.
    if (!camera.keepStillPicture || !camera.targetTexture || camera.clearFlags != CameraClearFlags::SolidColor)
        return false;
    StillPicture& still = *StillPictureFor(camera);
    GLint dest = 0;
    // Read before Resize and the redraw, both of which change the binding.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &dest);
    const uint64_t fingerprint = StillFingerprint(camera, w, h);
    if (fingerprint != still.drawnFrom || still.target->width != w || still.target->height != h) {
        // Zeroed until the redraw is done, so a refused Resize does not leave the old fingerprint
        // on an empty target.
        still.drawnFrom = 0;
        if (!still.target->Resize(w, h, true)) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, still.target->fbo);
        glViewport(0, 0, w, h);
        glScissor(0, 0, w, h);
        Clear(camera);
        SetWorldUniforms();
        SetOpaqueState();
        for (const Item& item : opaque_)
            if (item.still) DrawMeshItem(item);
        still.drawnFrom = fingerprint;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(dest));
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
    }
    // Source and destination have the same size, so nothing is scaled; GL allows only GL_NEAREST
    // when depth is included. The scissor box limits the blit too, so it must be the viewport
    // rectangle again by now.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still.target->fbo);
    glBlitFramebuffer(0, 0, w, h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(dest));
    ++drawCalls_;
    return true;
}

// Returns whether DrawSky has to follow. In that case only depth is cleared, as the sky is left to
// fill the colour; a Skybox camera without a usable sky material gets the background colour
// instead.
bool GlSceneRenderer::Clear(const Camera& camera) {
    // glClear leaves depth alone while depth writes are off.
    glDepthMask(GL_TRUE);
    const Material* sky = RenderSettings::skybox.get();
    const bool drawSky =
        camera.clearFlags == CameraClearFlags::Skybox && sky && sky->shader()->kind() == ShaderKind::Skybox;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(drawSky ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    return drawSky;
}

void GlSceneRenderer::DrawSky() {
    const Material& m = *RenderSettings::skybox;
    GlSkyProgram& p = device_.sky;
    p.program.Use();
    boundProgram_ = &p;
    Vector3 toSun;
    // Without an active sun the material's own angles place it. Both branches reverse the
    // direction in which the light travels, to point at the sun.
    if (RenderSettings::ActiveSun()) {
        toSun = -sunDir_;
    } else {
        toSun = -(Quat::Euler(m.GetFloat("_SunPitch", 45), m.GetFloat("_SunYaw", 0), 0) * Vector3(0, 0, 1));
    }
    SetUniform(p.invViewProj, glm::inverse(view_.viewProj));
    SetUniform(p.camPos, view_.position);
    SetUniform(p.top, m.GetColor("_SkyTop", Color::FromHex(0x3a7bd5)).rgb());
    SetUniform(p.horizon, m.GetColor("_SkyHorizon", Color::FromHex(0xbfdcf2)).rgb());
    SetUniform(p.bottom, m.GetColor("_SkyBottom", Color::FromHex(0x707a80)).rgb());
    SetUniform(p.toSun, Vec::Normalized(toSun));
    SetUniform(p.sunColor, m.GetColor("_SunColor", Color::White()).rgb());
    // The sun's size is an angle in degrees passed as its cosine, so the default 1.5 becomes about
    // 0.9997.
    SetUniform(p.sun, Vector3(std::cos(glm::radians(m.GetFloat("_SunSize", 1.5f))), m.GetFloat("_SunGlow", 0.3f),
                              m.GetFloat("_SunEdge", 0.0f)));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Opaque);
    glBindVertexArray(device_.emptyVertexArray());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
}

void GlSceneRenderer::Gather(float alpha) {
    opaque_.clear();
    translucent_.clear();
    particleVertices_.clear();
    for (MeshRenderer* r : RenderRegistry::meshRenderers()) GatherMesh(*r, alpha);
    for (TextMesh* t : RenderRegistry::textMeshes()) GatherText(*t, alpha);
    for (ParticleSystem* p : RenderRegistry::particleSystems()) GatherParticles(*p, alpha);
    // Near to far, so the depth test can drop hidden pixels early; the translucent items go far to
    // near because blending depends on order.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

void GlSceneRenderer::GatherMesh(MeshRenderer& r, float alpha) {
    if (!InMask(view_.mask, r.gameObject().layer())) return;
    const MeshFilter* filter = r.meshFilter();
    if (!filter || !filter->mesh) return;
    Mesh& mesh = *filter->mesh;
    // A mesh with released arrays passes whatever its vertex count says, because its GPU copy can
    // still be drawn.
    if (mesh.vertexCount() == 0 && !mesh.arraysReleased()) return;
    const Matrix4 model = r.transform().RenderMatrix(alpha);
    const Bounds world = mesh.bounds().Transformed(model);
    if (!Visible(world.center, world.extents)) return;
    // In a parallel projection, depth along the view direction decides what lies in front, not the
    // distance to the camera's position.
    const float distance = view_.orthographic ? glm::dot(world.center - view_.position, view_.forward)
                                              : glm::length(world.center - view_.position);
    if (!view_.orthographic && distance > QualitySettings::Current().detailDistance &&
        std::max({world.extents.x, world.extents.y, world.extents.z}) <= QualitySettings::smallThingSize)
        return;
    GlMesh* gpu = device_.Prepare(mesh);
    if (!gpu) return;
    // Done only after Prepare has returned a copy, since nothing could be uploaded from the mesh
    // afterwards.
    if (mesh.isGpuOnly()) mesh.ReleaseArrays();
    const auto& mats = r.sharedMaterials;
    for (int s = 0; s < static_cast<int>(gpu->counts.size()); ++s) {
        if (gpu->counts[s] == 0) continue;
        // With fewer materials than submeshes the last one is repeated: two materials over three
        // submeshes are used as 0, 1, 1.
        const Material* m = mats.empty() ? nullptr : mats[std::min<size_t>(s, mats.size() - 1)].get();
        if (!m) m = &DefaultMaterial();
        Item item{ItemKind::Mesh, distance, &r, m, gpu, s, model, 0, 0, mesh.isGpuOnly()};
        (m->translucent() ? translucent_ : opaque_).push_back(item);
    }
}

void GlSceneRenderer::GatherText(TextMesh& t, float alpha) {
    if (!InMask(view_.mask, t.gameObject().layer()) || t.text().empty() || t.color.a <= 0) return;
    const Mesh& mesh = t.mesh();
    Matrix4 model = t.transform().RenderMatrix(alpha);
    if (t.faceCamera) {
        // Keep position and scale; take the camera's orientation so the text reads square on.
        const Vector3 pos(model[3]);
        // Column lengths give the scale, which is applied again under the new rotation; the
        // camera's axes alone would draw the text at unit scale.
        const Vector3 scale(glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                            glm::length(Vector3(model[2])));
        Matrix4 rot(1.0f);
        rot[0] = Vector4(view_.right, 0);
        rot[1] = Vector4(view_.up, 0);
        rot[2] = Vector4(view_.forward, 0);
        model = glm::translate(Matrix4(1.0f), pos) * rot * glm::scale(Matrix4(1.0f), scale);
    }
    const Bounds world = mesh.bounds().Transformed(model);
    if (!Visible(world.center, world.extents)) return;
    GlMesh* gpu = device_.Prepare(mesh);
    if (!gpu) return;
    translucent_.push_back(
        Item{ItemKind::Text, glm::length(world.center - view_.position), &t, nullptr, gpu, 0, model, 0, 0});
}

// Turns each visible particle into a camera-facing quad of six vertices. The whole system becomes
// one item, placed among the translucent ones by the distance of its transform, not of its
// particles.
void GlSceneRenderer::GatherParticles(ParticleSystem& p, float alpha) {
    if (p.particleCount() == 0 || !InMask(view_.mask, p.gameObject().layer())) return;
    const bool local = p.simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4 toWorld = local ? p.transform().RenderMatrix(alpha) : Matrix4(1.0f);
    // Counted in vertices, as glDrawArrays wants: if earlier systems wrote 10 quads, this one
    // starts at 60.
    const uint32_t first = static_cast<uint32_t>(particleVertices_.size() / kParticleFloats);
    for (const Particle& part : p.particles()) {
        const Vector3 c = local ? Vector3(toWorld * Vector4(part.position, 1.0f)) : part.position;
        const float half = p.SizeOf(part) * 0.5f;
        const Color col = p.ColorOf(part);
        if (half <= 0 || col.a <= 0) continue;
        const float a = glm::radians(part.rotation);
        // Right and up turned by the angle and scaled to half the size: at 90 degrees r is up *
        // half and u is -right * half.
        const Vector3 r = (view_.right * std::cos(a) + view_.up * std::sin(a)) * half;
        const Vector3 u = (view_.up * std::cos(a) - view_.right * std::sin(a)) * half;
        const Vector3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
        const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const float v[kParticleFloats] = {corners[k].x, corners[k].y, corners[k].z, col.r,   col.g,
                                              col.b,        col.a,        uvs[k].x,     uvs[k].y};
            particleVertices_.insert(particleVertices_.end(), v, v + kParticleFloats);
        }
    }
    const uint32_t count = static_cast<uint32_t>(particleVertices_.size() / kParticleFloats) - first;
    if (count == 0) return;
    const Material* m = p.material ? p.material.get() : &DefaultMaterial();
    const Vector3 at(p.transform().RenderMatrix(alpha)[3]);
    translucent_.push_back(
        Item{ItemKind::Particles, glm::length(at - view_.position), &p, m, nullptr, 0, Matrix4(1.0f), first, count});
}

// Uniform values stay with their program, so the item draws set only what differs per item.
// glUniform calls act on the program in use, which is why each block starts with Use.
void GlSceneRenderer::SetWorldUniforms() {
    // The fog closes in before the quality level's draw distance, so the far edge fades instead of cutting off.
    const float fogEnd = std::min(RenderSettings::fogEndDistance, 0.95f * QualitySettings::Current().drawDistance);
    // With a fog end of 1000, a start of 300 and a draw distance of 500, the end becomes min(1000,
    // 475) = 475 and the start min(300, 237.5) = 237.5. The limit of half the end keeps the start
    // below any positive end.
    const float fogStart = std::min(RenderSettings::fogStartDistance, 0.5f * fogEnd);
    const Vector3 fog(fogStart, fogEnd, fogOn_ ? 1.0f : 0.0f);
    const Vector3 fogColor = RenderSettings::fogColor.rgb();
    auto world = [&](const GlProgram& program, const GlWorldUniforms& u) {
        program.Use();
        SetUniform(u.viewProj, view_.viewProj);
        SetUniform(u.camPos, view_.position);
        SetUniform(u.fog, fog);
        SetUniform(u.fogColor, fogColor);
    };
    world(device_.lit.program, device_.lit.world);
    SetUniform(device_.lit.sunDir, sunDir_);
    SetUniform(device_.lit.sunColor, sunColor_);
    SetUniform(device_.lit.ambient, RenderSettings::ambientLight.rgb());
    SetUniform(device_.lit.tex, 0);
    world(device_.particles.program, device_.particles.world);
    SetUniform(device_.particles.tex, 0);
    world(device_.text.program, device_.text.world);
    SetUniform(device_.text.tex, 0);
    device_.lines.program.Use();
    SetUniform(device_.lines.viewProj, view_.viewProj);
    boundProgram_ = &device_.lines;
}

// Serves the opaque and the translucent pass. Opaque items keep the blend state from
// SetOpaqueState; a translucent one sets its own, with alpha blending where its shader's mode is
// Opaque.
void GlSceneRenderer::DrawMeshItem(const Item& item) {
    GlLitProgram& p = device_.lit;
    if (boundProgram_ != &p) {
        p.program.Use();
        boundProgram_ = &p;
    }
    const Material& m = *item.material;
    const Shader& shader = *m.shader();
    int flags = 0;
    // The bits add up: lit (2) with vertex colours (1) gives 3, and flat shading adds 4.
    if (m.useVertexColors) flags |= 1;
    if (shader.lit()) flags |= 2;
    if (m.flatShading) flags |= 4;
    SetUniform(p.model, item.model);
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 scales
    // a normal's x by 0.5.
    SetUniform(p.normalMatrix, glm::transpose(glm::inverse(glm::mat3(item.model))));
    SetUniform(p.texST, Vector4(m.mainTextureScale, m.mainTextureOffset));
    SetUniform(p.color, m.color.ToVector4());
    SetUniform(p.emission, m.emission.rgb());
    SetUniform(p.flags, flags);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, device_.TextureId(m.mainTexture.get()));
    if (m.translucent()) SetBlend(shader.blend() == BlendMode::Opaque ? BlendMode::Alpha : shader.blend());
    // Text and particle items turn culling off, and translucent meshes can come right after them.
    glEnable(GL_CULL_FACE);
    glBindVertexArray(item.mesh->vao);
    // The offsets count indices but GL wants bytes, so a submesh starting at index 6 begins at
    // byte 24.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(item.mesh->counts[item.submesh]), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<size_t>(item.mesh->offsets[item.submesh]) * sizeof(uint32_t)));
    ++drawCalls_;
}

void GlSceneRenderer::DrawTextItem(const Item& item) {
    const TextMesh& t = *static_cast<const TextMesh*>(item.source);
    GlTextProgram& p = device_.text;
    if (boundProgram_ != &p) {
        p.program.Use();
        boundProgram_ = &p;
    }
    SetUniform(p.model, item.model);
    SetUniform(p.color, t.color.ToVector4());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, device_.TextureId(t.font ? t.font->atlas().get() : nullptr));
    SetBlend(BlendMode::Alpha);
    glDisable(GL_CULL_FACE);  // readable (mirrored) from behind too
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->counts[0]), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

void GlSceneRenderer::DrawParticleItem(const Item& item) {
    GlParticleProgram& p = device_.particles;
    if (boundProgram_ != &p) {
        p.program.Use();
        boundProgram_ = &p;
    }
    const Material& m = *item.material;
    const bool additive = m.shader()->blend() == BlendMode::Additive;
    SetUniform(p.color, m.color.ToVector4());
    SetUniform(p.additive, additive ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, device_.TextureId(m.mainTexture.get()));
    SetBlend(additive ? BlendMode::Additive : BlendMode::Alpha);
    glDisable(GL_CULL_FACE);
    // An item drawn before this one may have left a mesh's vertex array bound.
    particleBuffer_->Bind();
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.first), static_cast<GLsizei>(item.count));
    ++drawCalls_;
}

// Runs after SetWorldUniforms, which gave the line program its viewProj, and while DrawCamera
// keeps depth writes off.
void GlSceneRenderer::DrawLines(const DebugLines& lines) {
    if (lines.lines().empty()) return;
    lineVertices_.clear();
    size_t depthTested = 0;
    // Depth-tested lines first, then the ones drawn over everything.
    for (int pass = 0; pass < 2; ++pass) {
        for (const DebugLines::Line& l : lines.lines()) {
            if (l.depthTest != (pass == 0)) continue;
            for (const Vector3& p : {l.from, l.to}) {
                const float v[kLineFloats] = {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a};
                lineVertices_.insert(lineVertices_.end(), v, v + kLineFloats);
            }
        }
        // Marks where the first range ends: with 3 tested lines and 2 untested ones it is 6 of 10
        // vertices, so the draws cover vertices 0 to 5 and 6 to 9.
        if (pass == 0) depthTested = lineVertices_.size() / kLineFloats;
    }
    const size_t total = lineVertices_.size() / kLineFloats;
    device_.lines.program.Use();
    boundProgram_ = &device_.lines;
    lineBuffer_->Upload(lineVertices_.data(), lineVertices_.size() * sizeof(float));
    SetBlend(BlendMode::Alpha);
    glDisable(GL_CULL_FACE);
    if (depthTested) {
        glEnable(GL_DEPTH_TEST);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(depthTested));
        ++drawCalls_;
    }
    if (total > depthTested) {
        glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_LINES, static_cast<GLint>(depthTested), static_cast<GLsizei>(total - depthTested));
        glEnable(GL_DEPTH_TEST);
        ++drawCalls_;
    }
}

}  // namespace engine
