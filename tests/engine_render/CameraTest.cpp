// Camera projections in the game's axes (x right, y up, z forward), screen points with the origin at the
// bottom-left, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

namespace {
class CameraTest : public ::testing::Test {
protected:
    CameraTest() { engine.AddSubsystem(std::make_unique<NullRenderer>(glm::ivec2(1280, 720))); }
    Camera& MakeCamera(const char* name, Vector3 position, Vector3 euler = {0, 0, 0}) {
        SceneObject& o = CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetRotation(Quat::Euler(euler));
        return o.AddComponent<Camera>();
    }
    Engine engine;
};
}  // namespace

TEST_F(CameraTest, WorldPointsLandWhereThePlayerSeesThem) {
    Camera& cam = MakeCamera("cam", {0, 2, -10});
    const Vector3 centre = cam.WorldToScreenPoint({0, 2, 10});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_NEAR(centre.z, 20, 1e-4);
    EXPECT_GT(cam.WorldToScreenPoint({3, 2, 10}).x, 640);  // right is right
    EXPECT_GT(cam.WorldToScreenPoint({0, 5, 10}).y, 360);  // up is up
    EXPECT_LT(cam.WorldToScreenPoint({0, 2, -20}).z, 0);   // behind the camera

    // Turned to look right (+x), a point straight ahead of it is in the middle; forward (+z) is now to its left.
    Camera& turned = MakeCamera("turned", {0, 0, 0}, {0, 90, 0});
    EXPECT_NEAR(turned.WorldToScreenPoint({10, 0, 0}).x, 640, 1e-3);
    EXPECT_LT(turned.WorldToScreenPoint({10, 0, 5}).x, 640);
}

TEST_F(CameraTest, ScreenPointsGoBackToTheSameWorldPoints) {
    Camera& persp = MakeCamera("persp", {4, 3, -6}, {20, 30, 0});
    Camera& ortho = MakeCamera("ortho", {0, 100, 0}, {90, 0, 0});
    ortho.orthographic = true;
    ortho.orthographicSize = 50;
    const Vector3 points[] = {{0, 0, 5}, {10, -2, 30}, {-7, 4, 12}, {3, 1, 80}};
    for (Camera* cam : {&persp, &ortho}) {
        for (const Vector3& p : points) {
            const Vector3 s = cam->WorldToScreenPoint(p);
            const Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << cam->name();
            const Ray ray = cam->ScreenPointToRay(Vector2(s));
            // The ray passes through the point.
            const Vector3 toP = p - ray.origin;
            EXPECT_NEAR(glm::length(glm::cross(ray.direction, toP)), 0.0f, 2e-3f * glm::length(toP)) << cam->name();
            EXPECT_GT(glm::dot(ray.direction, toP), 0) << cam->name();
        }
    }
    // The top-down map camera: +z (forward on the track) is up on the map, +x is right.
    EXPECT_GT(ortho.WorldToScreenPoint({0, 0, 20}).y, 360);
    EXPECT_GT(ortho.WorldToScreenPoint({20, 0, 0}).x, 640);
}

TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixelRect) {
    Camera& cam = MakeCamera("cam", {0, 0, 0});
    cam.rect = Rect(0.5f, 0, 0.5f, 0.5f);
    EXPECT_EQ(cam.pixelRect(), Rect(640, 0, 640, 360));
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 10}).x, 960, 1e-3);
    cam.targetTexture = RenderTexture::Create(256, 128);
    cam.rect = Rect(0, 0, 1, 1);
    EXPECT_EQ(cam.pixelRect(), Rect(0, 0, 256, 128));
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    cam.rect = Rect(-1, 0.5f, 3, 3);  // clamped to the target
    EXPECT_EQ(cam.pixelRect(), Rect(0, 64, 256, 64));
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    Camera& first = MakeCamera("grid", {0, 0, 0});
    Camera& chase = MakeCamera("chase", {0, 0, 0});
    EXPECT_EQ(Camera::main(), &first);
    chase.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &chase);
    chase.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    chase.SetEnabled(true);
    first.gameObject().SetActive(false);
    ASSERT_EQ(Camera::allCamerasCount(), 1);
    EXPECT_EQ(Camera::allCameras()[0], &chase);
    DestroyImmediate(chase.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraKeepsWidth, AnUprightScreenSeesAsWideAsAWideOne) {
    // The side-to-side angle a camera sees: between the rays through the left and right edges' middles.
    const auto across = [](glm::ivec2 screen, float keepBelow) {
        Engine engine;
        engine.AddSubsystem(std::make_unique<NullRenderer>(screen));
        Camera& cam = CreateObject("cam").AddComponent<Camera>();
        cam.fieldOfView = 50.0f;
        cam.keepWidthBelowAspect = keepBelow;
        const Vector3 left = cam.ViewportPointToRay({0.0f, 0.5f}).direction;
        const Vector3 right = cam.ViewportPointToRay({1.0f, 0.5f}).direction;
        const Vector3 drawnRight = cam.ViewportToWorldPoint(cam.WorldToViewportPoint(right * 10.0f));
        EXPECT_NEAR(glm::distance(drawnRight, right * 10.0f), 0.0f, 1e-3f);  // the projection agrees
        return glm::degrees(std::acos(glm::dot(glm::normalize(left), glm::normalize(right))));
    };
    const float wide = across({1280, 720}, 16.0f / 9.0f);
    EXPECT_NEAR(across({720, 1280}, 16.0f / 9.0f), wide, 0.05f);
    EXPECT_NEAR(across({1080, 2340}, 16.0f / 9.0f), wide, 0.05f);
    EXPECT_NEAR(across({2340, 1080}, 16.0f / 9.0f), across({2340, 1080}, 0.0f), 1e-3f);  // wider: as authored
    EXPECT_LT(across({720, 1280}, 0.0f), wide * 0.5f);  // without it an upright phone sees a slot
}
