#pragma once
// GlSceneRenderer: draws what one camera sees into the bound framebuffer's viewport — the clear, the opaque meshes
// near to far, the sky behind them, then translucent meshes, 3D text and particles far to near, then debug lines.
// Everything it gathers per camera lives in buffers kept between frames. A camera may keep a picture of what
// stands still between frames (Camera::keepStillPicture).
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/gl/GlRenderTarget.h"

namespace engine {

class Camera;
class DebugLines;
class GlDevice;
class GlStreamBuffer;
class Material;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
struct GlMesh;

class GlSceneRenderer {
public:
    explicit GlSceneRenderer(GlDevice& device);
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    // The camera's picture into the bound framebuffer at viewport (pixels), poses interpolated by alpha.
    void DrawCamera(const Camera& camera, const Rect& viewport, float alpha, const DebugLines& lines);

    // Draw calls of the last camera (for the benchmark's report).
    int lastDrawCalls() const { return drawCalls_; }

private:
    struct View {
        Matrix4 view, projection, viewProj;
        Vector3 position, forward, right, up;
        Vector4 planes[6];
        bool orthographic = false;
        uint32_t mask = 0;
    };
    enum class ItemKind : uint8_t { Mesh, Text, Particles };
    struct Item {
        ItemKind kind;
        float distance;
        const void* source;  // MeshRenderer, TextMesh or ParticleSystem
        const Material* material;
        GlMesh* mesh;
        int submesh;
        Matrix4 model;
        uint32_t first, count;  // particle vertices
        bool still = false;     // a mesh that never changes (kept only on the graphics side)
    };
    // A camera's picture of what stands still (Camera::keepStillPicture), and what it was drawn from.
    struct StillPicture {
        ObjectId camera;
        std::unique_ptr<GlRenderTarget> target;
        uint64_t drawnFrom = 0;
    };

    void MakeView(const Camera& camera, float alpha);
    bool Visible(const Vector3& center, const Vector3& extents) const;
    // Clears as the camera asks; true when the sky is to be drawn.
    bool Clear(const Camera& camera);
    void DrawSky();
    void Gather(float alpha);
    void GatherMesh(MeshRenderer& r, float alpha);
    void GatherText(TextMesh& t, float alpha);
    void GatherParticles(ParticleSystem& p, float alpha);
    void SetWorldUniforms();
    void SetOpaqueState();
    // The camera's still picture drawn as needed and copied into the bound framebuffer's viewport; false when it
    // cannot be used (everything is then drawn as usual).
    bool CopyStillPicture(const Camera& camera, GLint x, GLint y, GLsizei w, GLsizei h);
    StillPicture* StillPictureFor(const Camera& camera);
    // Everything the still picture's pixels depend on.
    uint64_t StillFingerprint(const Camera& camera, GLsizei w, GLsizei h) const;
    void DrawMeshItem(const Item& item);
    void DrawTextItem(const Item& item);
    void DrawParticleItem(const Item& item);
    void DrawLines(const DebugLines& lines);

    GlDevice& device_;
    View view_;
    std::vector<Item> opaque_;
    std::vector<Item> translucent_;
    std::vector<StillPicture> stills_;
    std::vector<float> particleVertices_;
    std::vector<float> lineVertices_;
    std::unique_ptr<GlStreamBuffer> particleBuffer_;
    std::unique_ptr<GlStreamBuffer> lineBuffer_;
    const void* boundProgram_ = nullptr;
    int drawCalls_ = 0;
    // The frame's lighting, read once per camera.
    Vector3 sunDir_{0, -1, 0};
    Vector3 sunColor_{0, 0, 0};
    bool fogOn_ = false;
};

}  // namespace engine
