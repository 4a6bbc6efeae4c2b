#pragma once
// Camera: draws the scene from its object's pose. Perspective (vertical field of view in degrees) or
// orthographic (half the view's height in metres). Cameras draw in order of depth, lowest first, each into its
// viewport rectangle (0 .. 1 of the screen, or of its target texture), clearing first as its clear flags say;
// only objects whose layer is in the culling mask are drawn. A GrayscaleEffect on the same object turns its
// picture grey.
//
// Screen points are in pixels of the camera's target with the origin at the bottom-left (as Input reports the
// mouse); their z is the distance in front of the camera along its forward axis, in metres.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/render/Color.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Component {
    BR_COMPONENT(Camera)
public:
    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    bool orthographic = false;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    // Above 0: on a picture narrower than this shape (width / height) the vertical field of view widens, up to
    // maxFieldOfView, so the picture shows as much from side to side as it does at this shape: a phone held
    // upright sees as much of the road's width as a wide screen. 0 draws with fieldOfView at every shape.
    float keepWidthBelowAspect = 0.0f;
    float maxFieldOfView = 150.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    Rect rect{0, 0, 1, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.0f);
    // Draws into this texture instead of the screen (the minimap).
    std::shared_ptr<RenderTexture> targetTexture;
    // For a camera drawing into a texture with a solid-colour clear (the track map): what stands still — the
    // meshes kept only on the graphics side (Mesh::MarkGpuOnly) — is drawn once into a picture of its own, copied
    // in each frame before the rest is drawn over it, and drawn again whenever one of them, the view, the clear
    // colour or the light changes. The same picture for a fraction of the work when most of it never moves.
    bool keepStillPicture = false;
    uint32_t cullingMask = LayerMask::kAll;
    // A camera that follows a rigid body reads the body's simulated pose, but the body is drawn between its last
    // two poses. With the body's transform here the camera is drawn shifted by the same amount, so the followed
    // car sits still on screen at any frame rate.
    Ref<Transform> interpolationTarget;

    // Size of what the camera draws into: its target texture or the screen.
    glm::ivec2 targetSize() const;
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;
    // The vertical field of view the camera draws with, degrees (fieldOfView, widened as keepWidthBelowAspect says).
    float renderedFieldOfView() const;
    // The vertical field of view that shows as wide a view at aspect as fieldOfView shows at referenceAspect, at
    // most maxFieldOfView; fieldOfView itself at referenceAspect or wider.
    static float FieldOfViewKeepingWidth(float fieldOfView, float referenceAspect, float aspect, float maxFieldOfView);

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // x, y a screen point; z the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Viewport points run 0 .. 1 across the camera's rectangle.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // The ray from the camera through a screen point, starting on the near plane.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

    // OpenGL matrices for a camera pose (world matrix of the camera; scale is ignored). The view mirrors z so
    // that the game's forward becomes OpenGL's -z.
    static Matrix4 ViewMatrix(const Matrix4& cameraWorld);
    Matrix4 ProjectionMatrix() const;
    // For the camera's current (simulated) pose.
    Matrix4 worldToCameraMatrix() const;

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr when none is enabled.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    void OnEnable() override;
    void OnDisable() override;
    void RemapRefs(RefRemap& remap) override { remap(interpolationTarget); }

    // The camera's world matrix as drawn with interpolation factor alpha.
    Matrix4 RenderMatrix(float alpha) const;

private:
    Vector3 ViewportToLocal(const Vector3& viewport) const;
};

}  // namespace engine
