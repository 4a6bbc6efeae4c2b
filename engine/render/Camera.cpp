/*
 * Turns a camera's pose and lens settings into matrices, and converts points between world,
 * viewport and screen. Enabling puts the camera in RenderRegistry, which main() and allCameras()
 * read. Sizes flow from the target through pixelRect to aspect, and from there into the projection
 * and the inverse conversions, so a resized target or rectangle affects them all. The conversions
 * use the simulated pose, while RenderMatrix gives the interpolated one for drawing.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace engine {

// The registry hands out raw pointers, so a destroyed camera must not stay listed.
Camera::~Camera() {
    RenderRegistry::Remove(this);
}

void Camera::OnEnable() {
    RenderRegistry::Add(this);
}
void Camera::OnDisable() {
    RenderRegistry::Remove(this);
}

glm::ivec2 Camera::targetSize() const {
    if (targetTexture) return {targetTexture->width(), targetTexture->height()};
    return Screen::size();
}

Rect Camera::pixelRect() const {
    const glm::ivec2 t = targetSize();
    // Parts of the rectangle outside the target are cut off before scaling to pixels.
    const Rect r = Rect::Intersect(rect, Rect(0, 0, 1, 1));
    return Rect(std::round(r.x * t.x), std::round(r.y * t.y), std::round(r.width * t.x), std::round(r.height * t.y));
}

float Camera::aspect() const {
    const Rect p = pixelRect();
    // A rectangle without height counts as square, which avoids dividing by zero.
    return p.height > 0 ? p.width / p.height : 1.0f;
}

float Camera::FieldOfViewKeepingWidth(float fieldOfView, float referenceAspect, float aspect, float maxFieldOfView) {
    if (aspect <= 0.0f || aspect >= referenceAspect) return fieldOfView;
    // Half the width is tan(half angle) times aspect, so holding it constant scales the tangent,
    // not the angle. For 60 degrees at reference 2 and aspect 1: 0.577 * 2 = 1.155, whose
    // arctangent is 49.1, giving 98.2 degrees.
    const float half = std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) * referenceAspect / aspect);
    return std::min(maxFieldOfView, glm::degrees(2.0f * half));
}

float Camera::renderedFieldOfView() const {
    if (keepWidthBelowAspect <= 0.0f) return fieldOfView;
    // The cap is never below fieldOfView, so widening cannot end up narrowing the view.
    return FieldOfViewKeepingWidth(fieldOfView, keepWidthBelowAspect, aspect(), std::max(fieldOfView, maxFieldOfView));
}

Matrix4 Camera::ViewMatrix(const Matrix4& cameraWorld) {
    Vector3 x = glm::normalize(Vector3(cameraWorld[0])), y = Vector3(cameraWorld[1]), z = Vector3(cameraWorld[2]);
    // Drop any scale and shear: build an orthonormal frame on forward and up.
    z = glm::normalize(z);
    // The order of both cross products matters: up (0,1,0) with forward (0,0,1) gives right
    // (1,0,0). Swapping them would mirror the picture.
    x = glm::normalize(glm::cross(y, z));
    y = glm::cross(z, x);
    const Vector3 p(cameraWorld[3]);
    Matrix4 view(1.0f);
    // Rows of the inverse rotation; the z row is negated to turn the game's forward into OpenGL's -z.
    for (int c = 0; c < 3; ++c) {
        view[c][0] = x[c];
        view[c][1] = y[c];
        view[c][2] = -z[c];
    }
    view[3][0] = -glm::dot(x, p);
    view[3][1] = -glm::dot(y, p);
    // Positive, unlike the two above, because the z row is already negated.
    view[3][2] = glm::dot(z, p);
    return view;
}

Matrix4 Camera::ProjectionMatrix() const {
    const float a = aspect();
    // Near stays above zero and far beyond near, since the projection divides by near and by their
    // difference.
    const float n = std::max(1e-4f, nearClipPlane);
    const float f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * a, h * a, -h, h, n, f);
    }
    // The quality level's draw distance shortens what a perspective camera sees.
    const float seen = std::max(n + 1e-3f, std::min(f, QualitySettings::Current().drawDistance));
    return glm::perspective(glm::radians(std::clamp(renderedFieldOfView(), 1e-3f, 179.0f)), a, n, seen);
}

Matrix4 Camera::RenderMatrix(float alpha) const {
    Matrix4 world = transform().RenderMatrix(alpha);
    if (const Transform* t = interpolationTarget.get(); t && t->hasPreviousWorldPose()) {
        // Only the translation is borrowed from the target; the camera keeps its own rotation.
        const Vector3 drawnMinusSimulated = Vector3(t->RenderMatrix(alpha)[3]) - t->position();
        world[3] += Vector4(drawnMinusSimulated, 0.0f);
    }
    return world;
}

Matrix4 Camera::worldToCameraMatrix() const {
    return ViewMatrix(transform().localToWorldMatrix());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 clip = ProjectionMatrix() * worldToCameraMatrix() * Vector4(world, 1.0f);
    // Metres along forward, negative behind the camera; clip z would be non-linear in perspective.
    const float depthAlong = glm::dot(world - transform().position(), transform().forward());
    float w = clip.w;
    // Points level with the camera have w near 0; a tiny value of the same sign keeps the division
    // finite.
    if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, depthAlong);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect p = pixelRect();
    return Vector3(p.x + v.x * p.width, p.y + v.y * p.height, v.z);
}

Vector3 Camera::ViewportToLocal(const Vector3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    // Half the view's height at that distance. In perspective it grows with z: 60 degrees at 10 m
    // gives 0.577 * 10 = 5.77 m. In orthographic it is constant.
    const float halfH =
        orthographic ? orthographicSize : std::tan(glm::radians(renderedFieldOfView()) * 0.5f) * viewport.z;
    return Vector3(nx * halfH * aspect(), ny * halfH, viewport.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    return transform().position() + transform().rotation() * ViewportToLocal(viewport);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Rect p = pixelRect();
    // With an empty rectangle the point falls back to the middle of the view.
    const float vx = p.width > 0 ? (screen.x - p.x) / p.width : 0.5f;
    const float vy = p.height > 0 ? (screen.y - p.y) / p.height : 0.5f;
    return ViewportToWorldPoint(Vector3(vx, vy, screen.z));
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    const Vector3 start = ViewportToWorldPoint(Vector3(viewport, nearClipPlane));
    // Orthographic sight lines are all parallel to forward; perspective ones fan out from the
    // camera's position.
    if (orthographic) return Ray(start, transform().forward());
    return Ray(start, start - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const Rect p = pixelRect();
    const float vx = p.width > 0 ? (screen.x - p.x) / p.width : 0.5f;
    const float vy = p.height > 0 ? (screen.y - p.y) / p.height : 0.5f;
    return ViewportPointToRay(Vector2(vx, vy));
}

Camera* Camera::main() {
    const auto& all = RenderRegistry::cameras();
    for (Camera* c : all)
        if (c->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

const std::vector<Camera*>& Camera::allCameras() {
    return RenderRegistry::cameras();
}

}  // namespace engine
