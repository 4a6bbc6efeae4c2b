// The OpenGL renderer drawing real pictures offscreen (SDL_VIDEODRIVER=offscreen, or a display when one is
// set). Skipped where no OpenGL context can be made. Pictures are checked by pixel colours, tolerantly.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Font.h"
#include "engine/render/GrayscaleEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkyPresets.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {
constexpr int kWidth = 320, kHeight = 180;

// Mesa's driver keeps some of its compiler's memory in its own globals. SDL unloads the driver when the window
// closes, and the leak checker of the sanitizer build would then take that memory for a leak. Once a context
// exists, the loaded driver is marked to stay for the rest of the program.
void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            if (path.find("_dri.so") != std::string_view::npos)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

EngineConfig Windowed() {
    EngineConfig c;
    c.headless = false;
    return c;
}

struct Rgb {
    int r, g, b;
};

class OffscreenRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keep a display the caller chose (xvfb-run)
        WindowConfig wc;
        wc.width = kWidth;
        wc.height = kHeight;
        wc.hidden = true;
        wc.vsync = false;
        wc.msaaSamples = 4;  // the antialiased path, as on a graphics card
        auto r = RenderSubsystem::Create(wc);
        if (!r) GTEST_SKIP() << "no OpenGL context can be made here";
        KeepGlDriverLoaded();
        renderer = r.get();
        engine.AddSubsystem(std::move(r));
    }

    Camera& MakeCamera(const Vector3& position, const Vector3& lookAt,
                       CameraClearFlags clear = CameraClearFlags::Skybox) {
        SceneObject& o = CreateObject("Camera");
        o.transform().SetPosition(position);
        o.transform().LookAt(lookAt);
        Camera& c = o.AddComponent<Camera>();
        c.clearFlags = clear;
        c.farClipPlane = 5000;
        c.backgroundColor = Color::Black();
        return c;
    }
    SceneObject& MakeMesh(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
                          const Vector3& at = {0, 0, 0}) {
        SceneObject& o = CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<MeshFilter>(std::move(mesh));
        o.AddComponent<MeshRenderer>(std::move(m));
        return o;
    }
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step();
        ASSERT_TRUE(renderer->ReadFrame(frame));
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
    }
    // (x, y) from the top-left.
    Rgb At(int x, int y) const {
        const uint32_t p = frame.Pixel(x, y);
        return {int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff)};
    }
    static bool Near(Rgb a, Color c, int tolerance) {
        const uint32_t v = c.ToRgba8();
        return std::abs(a.r - int(v & 0xff)) <= tolerance && std::abs(a.g - int((v >> 8) & 0xff)) <= tolerance &&
               std::abs(a.b - int((v >> 16) & 0xff)) <= tolerance;
    }
    // Pixels in a rectangle (top-left origin) that differ from the given colour.
    int CountNot(int x0, int y0, int x1, int y1, Rgb bg) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb p = At(x, y);
                n += std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 24;
            }
        return n;
    }

    Engine engine{Windowed()};
    RenderSubsystem* renderer = nullptr;
    FrameImage frame;
};
}  // namespace

#define PRINT_RGB(p) "(" << (p).r << ", " << (p).g << ", " << (p).b << ")"

TEST_F(OffscreenRenderTest, SkyAboveRedBoxInTheMiddleFogFarAway) {
    Light& sun = CreateObject("Sun").AddComponent<Light>();
    SkyPresets::Apply(SkyKind::ClearNoon, &sun);
    RenderSettings::fogStartDistance = 50;
    RenderSettings::fogEndDistance = 300;
    MakeCamera({0, 1, -6}, {0, 1, 0});
    MakeMesh("Box", MeshBuilder::Box(), Material::Create("Standard", Color::Red()), {0, 1, 0});
    // A long wall a kilometre away below the horizon: all fog.
    MakeMesh("Wall", MeshBuilder::Box({4000, 700, 10}), Material::Create("Standard", Color::FromHex(0x208020)),
             {0, -250, 1000});
    Draw();

    const Rgb sky = At(kWidth / 2, 2), box = At(kWidth / 2, kHeight / 2), far = At(10, kHeight / 2 + 10);
    EXPECT_GT(sky.b, 150) << PRINT_RGB(sky);
    EXPECT_GT(sky.b, sky.r + 40) << PRINT_RGB(sky);
    EXPECT_GT(box.r, 120) << PRINT_RGB(box);
    EXPECT_LT(box.g, 40) << PRINT_RGB(box);
    EXPECT_LT(box.b, 40) << PRINT_RGB(box);
    EXPECT_TRUE(Near(far, RenderSettings::fogColor, 2)) << PRINT_RGB(far);

    // The same scene draws the same bytes again; the screenshot holds that picture.
    const std::vector<uint8_t> first = frame.rgba;
    renderer->Render(engine.interpolationAlpha());
    ASSERT_TRUE(renderer->ReadFrame(frame));
    EXPECT_EQ(frame.rgba, first);
    const std::string path = (std::filesystem::temp_directory_path() / "br_render_test" / "shot.png").string();
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer->Screenshot(path));
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(0, std::memcmp(png, first.data(), first.size()));
    stbi_image_free(png);

    LogCapture log;
    EXPECT_FALSE(renderer->Screenshot("/proc/no/such/dir/shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Screenshot \"/proc/no/such/dir/shot.png\" could not be written"));
}

// Each quality level draws what it claims: the 3D picture at its render scale stretched over the whole frame,
// nothing beyond its draw distance, no small thing beyond its detail distance, the canvas at full size whatever
// the level.
TEST_F(OffscreenRenderTest, QualityLevelsScaleTheSceneCutTheDistanceAndKeepTheCanvasSharp) {
    struct Restore {
        ~Restore() { QualitySettings::SetQualityLevel(2, true); }
    } restore;
    RenderSettings::fog = false;
    MakeCamera({0, 0, -6}, {0, 0, 0}, CameraClearFlags::SolidColor);
    MakeMesh("Box", MeshBuilder::Box(), Material::Create("Unlit", Color::Red()));
    // 500 m away, filling the top of the picture.
    MakeMesh("FarWall", MeshBuilder::Box({3000, 400, 10}), Material::Create("Unlit", Color::Green()), {0, 300, 494});
    // A small thing 180 m away, low on the left.
    MakeMesh("FarCone", MeshBuilder::Box({7, 7, 7}), Material::Create("Unlit", Color::Blue()), {-130, -30, 174});
    struct Case {
        int level;
        glm::ivec2 scene;
        int msaa;
        bool farWallDrawn, smallThingDrawn;
    };
    const Case cases[] = {
        {0, {160, 90}, 0, false, false}, {1, {240, 135}, 2, true, true}, {2, {kWidth, kHeight}, 4, true, true}};
    std::vector<uint32_t> canvasAtBest;
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.level);
            QualitySettings::SetQualityLevel(c.level, true);
            EXPECT_EQ(QualitySettings::AppliedMsaaSamples(), c.msaa);
            renderer->canvas().FillRect(Rect(20, 150, 41, 20), Color::White());
            Draw();
            EXPECT_EQ(renderer->sceneSize(), c.scene);
            const Rgb box = At(kWidth / 2, kHeight / 2), top = At(10, 10), right = At(kWidth - 1, kHeight / 2);
            EXPECT_GT(box.r, 150) << PRINT_RGB(box);
            EXPECT_LT(box.g, 40) << PRINT_RGB(box);
            EXPECT_EQ(top.g > 150, c.farWallDrawn) << PRINT_RGB(top);
            int blue = 0;
            for (int y = 100; y < 140; ++y)
                for (int x = 20; x < 80; ++x) blue += At(x, y).b > 100;
            EXPECT_EQ(blue > 0, c.smallThingDrawn) << blue;
            EXPECT_LT(right.r + right.g + right.b, 30) << PRINT_RGB(right);
            // The canvas rectangle has the same pixels at every level, its edges included.
            std::vector<uint32_t> canvas;
            for (int y = 148; y < 172; ++y)
                for (int x = 18; x < 63; ++x) canvas.push_back(frame.Pixel(x, y));
            if (c.level == 2 && canvasAtBest.empty()) canvasAtBest = canvas;
            if (!canvasAtBest.empty()) {
                EXPECT_EQ(canvas, canvasAtBest);
            }
        }
}

// A mesh kept only on the graphics side draws the same picture frame after frame once its arrays are freed,
// and draws its new shape when it is set afresh.
TEST_F(OffscreenRenderTest, GpuOnlyMeshFreesItsArraysAndStillDraws) {
    RenderSettings::fog = false;
    MakeCamera({0, 0, -6}, {0, 0, 0}, CameraClearFlags::SolidColor);
    std::shared_ptr<Mesh> mesh = MeshBuilder::Box();
    mesh->MarkGpuOnly();
    const Bounds bounds = mesh->bounds();
    MakeMesh("Box", mesh, Material::Create("Unlit", Color::Red()));
    Draw();
    const std::vector<uint8_t> first = frame.rgba;
    EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 150);
    EXPECT_LT(At(kWidth / 2 + 28, kHeight / 2).r, 40);
    EXPECT_TRUE(mesh->arraysReleased());
    EXPECT_TRUE(mesh->vertices().empty());
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_EQ(mesh->bounds().center, bounds.center);
    EXPECT_EQ(mesh->bounds().extents, bounds.extents);
    Draw(2);
    EXPECT_EQ(frame.rgba, first);

    // Set afresh as a box three times as wide: drawn so, then freed again.
    std::shared_ptr<Mesh> wide = MeshBuilder::Box({3, 1, 1});
    mesh->SetVertices(wide->vertices());
    mesh->SetNormals(wide->normals());
    mesh->SetTriangles(wide->triangles());
    EXPECT_FALSE(mesh->arraysReleased());
    Draw();
    EXPECT_GT(At(kWidth / 2 + 28, kHeight / 2).r, 150);
    EXPECT_TRUE(mesh->arraysReleased());
}

TEST_F(OffscreenRenderTest, ShapesAreSolidFromEverySide) {
    RenderSettings::fog = false;
    struct Shape {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    };
    const Shape shapes[] = {{"box", MeshBuilder::Box({1.5f, 1.5f, 1.5f})},
                            {"cylinder", MeshBuilder::Cylinder(0.8f, 1.5f, 10)},
                            {"sphere", MeshBuilder::Sphere(0.9f, 12, 8)},
                            {"cone", MeshBuilder::Cone(0.9f, 1.2f, 8)}};
    Camera& cam = MakeCamera({0, 0, -5}, {0, 0, 0}, CameraClearFlags::SolidColor);
    SceneObject& obj = MakeMesh("shape", nullptr, Material::Create("Unlit", Color::Red()));
    const Vector3 sides[] = {{0, 0, -5}, {0, 0, 5}, {5, 0, 0}, {-5, 0, 0}, {0, 5, 0.01f}, {0, -5, 0.01f}};
    for (const Shape& s : shapes) {
        obj.GetComponent<MeshFilter>()->mesh = s.mesh;
        obj.transform().SetPosition(-s.mesh->bounds().center);
        for (const Vector3& side : sides) {
            cam.transform().SetPosition(side);
            cam.transform().LookAt({0, 0, 0});
            Draw();
            const Rgb c = At(kWidth / 2, kHeight / 2);
            EXPECT_TRUE(Near(c, Color::Red(), 1))
                << s.name << " from " << side.x << "," << side.y << "," << side.z << " " << PRINT_RGB(c);
        }
    }
}

TEST_F(OffscreenRenderTest, GrayscaleEffectTurnsTheCameraGrey) {
    Camera& cam = MakeCamera({0, 0, -4}, {0, 0, 0}, CameraClearFlags::SolidColor);
    cam.backgroundColor = Color::Blue();
    MakeMesh("Box", MeshBuilder::Box(), Material::Create("Unlit", Color::Red()));
    auto& grey = cam.gameObject().AddComponent<GrayscaleEffect>();
    Draw();
    const Rgb g = At(kWidth / 2, kHeight / 2), bg = At(5, 5);
    EXPECT_TRUE(g.r == g.g && g.g == g.b && g.r > 60 && g.r < 90) << PRINT_RGB(g);  // luminance of red ≈ 76
    EXPECT_TRUE(bg.r == bg.g && bg.g == bg.b) << PRINT_RGB(bg);
    grey.SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), Color::Red(), 1));
}

TEST_F(OffscreenRenderTest, CamerasDrawByDepthIntoTheirRectsAndTextures) {
    RenderSettings::fog = false;
    MakeMesh("Box", MeshBuilder::Box({4, 1, 4}), Material::Create("Unlit", Color::Red()));
    // A top-down map camera into a texture, shown by the canvas in the bottom-left corner.
    Camera& map = MakeCamera({0, 50, 0}, {0, 0, 0.01f}, CameraClearFlags::SolidColor);
    map.orthographic = true;
    map.orthographicSize = 4;
    map.backgroundColor = Color::Blue();
    map.targetTexture = RenderTexture::Create(64, 64);
    map.depth = 5;  // drawn first anyway: it feeds the screen
    Camera& main = MakeCamera({0, 0, -10}, {0, 0, 0}, CameraClearFlags::SolidColor);
    main.backgroundColor = Color::Green();
    Camera& right = MakeCamera({0, 0, -10}, {0, 0, 0}, CameraClearFlags::SolidColor);
    right.backgroundColor = Color::Yellow();
    right.rect = Rect(0.75f, 0, 0.25f, 1);
    right.depth = 1;
    main.depth = 0;

    renderer->canvas().DrawImage(Rect(0, 0, 64, 64), map.targetTexture);
    Draw();
    EXPECT_TRUE(Near(At(100, 10), Color::Green(), 1));
    EXPECT_TRUE(Near(At(kWidth - 10, 10), Color::Yellow(), 1));  // the later camera's rect on top
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), Color::Red(), 1));
    EXPECT_TRUE(Near(At(32, kHeight - 32), Color::Red(), 1)) << PRINT_RGB(At(32, kHeight - 32));  // map centre
    EXPECT_TRUE(Near(At(2, kHeight - 2), Color::Blue(), 1)) << PRINT_RGB(At(2, kHeight - 2));     // map edge

    // Culling masks: the map shows nothing of a layer it does not see.
    map.cullingMask = ~(1u << 0);
    renderer->canvas().DrawImage(Rect(0, 0, 64, 64), map.targetTexture);
    Draw();
    EXPECT_TRUE(Near(At(32, kHeight - 32), Color::Blue(), 1));
}

// A map camera keeping its still picture shows what it shows drawn afresh every frame — a car under a bridge
// stays hidden under it — for fewer draws, and follows both a moving car and a still thing that moves.
TEST_F(OffscreenRenderTest, AStillPictureKeptBetweenFramesShowsWhatAFreshOneShows) {
    RenderSettings::fog = false;
    auto still = [](Vector3 size) {
        std::shared_ptr<Mesh> m = MeshBuilder::Box(size);
        m->MarkGpuOnly();
        return m;
    };
    MakeMesh("Ground", still({8, 1, 8}), Material::Create("Unlit", Color::Gray()), {0, -0.5f, 0});
    SceneObject& bridge =
        MakeMesh("Bridge", still({8, 0.5f, 1}), Material::Create("Unlit", Color::Yellow()), {0, 4, 0});
    SceneObject& car = MakeMesh("Car", MeshBuilder::Box({1, 1, 3}), Material::Create("Unlit", Color::Red()), {0, 1, 0});
    Camera& map = MakeCamera({0, 50, 0}, {0, 0, 0.01f}, CameraClearFlags::SolidColor);
    map.orthographic = true;
    map.orthographicSize = 4;
    map.backgroundColor = Color::Blue();
    map.targetTexture = RenderTexture::Create(64, 64);
    auto drawMap = [&](bool keep) {
        map.keepStillPicture = keep;
        renderer->canvas().DrawImage(Rect(0, 0, 64, 64), map.targetTexture);
        Draw();
        std::vector<uint32_t> pixels;
        for (int y = kHeight - 64; y < kHeight; ++y)
            for (int x = 0; x < 64; ++x) pixels.push_back(frame.Pixel(x, y));
        return pixels;
    };
    const std::vector<uint32_t> fresh = drawMap(false);
    const int freshDraws = renderer->drawCalls();
    EXPECT_TRUE(Near(At(32, kHeight - 32), Color::Yellow(), 1)) << PRINT_RGB(At(32, kHeight - 32));   // the bridge
    EXPECT_TRUE(Near(At(32, kHeight - 32 + 9), Color::Red(), 1)) << PRINT_RGB(At(32, kHeight - 23));  // the car
    EXPECT_EQ(drawMap(true), fresh);  // drawn into the still picture
    EXPECT_EQ(drawMap(true), fresh);  // copied from it
    EXPECT_LT(renderer->drawCalls(), freshDraws);

    car.transform().SetPosition({2, 1, 0});
    const std::vector<uint32_t> carMoved = drawMap(true);
    EXPECT_EQ(carMoved, drawMap(false));
    EXPECT_NE(carMoved, fresh);
    bridge.transform().SetPosition({0, 4, 2});
    const std::vector<uint32_t> bridgeMoved = drawMap(true);
    EXPECT_EQ(bridgeMoved, drawMap(false));
    EXPECT_NE(bridgeMoved, carMoved);
}

TEST_F(OffscreenRenderTest, ParticlesTextAndCanvasShowUp) {
    RenderSettings::fog = false;
    MakeCamera({0, 0, -10}, {0, 0, 0}, CameraClearFlags::SolidColor);
    SceneObject& puff = CreateObject("Puff");
    puff.transform().SetPosition({-3, 0, 0});
    auto& ps = puff.AddComponent<ParticleSystem>();
    ps.emissionEnabled = false;
    ps.startSpeed = 0;
    ps.startSize = 1.5f;
    ps.startLifetime = 100;
    ps.Emit(1);
    SceneObject& label = CreateObject("Label");
    label.transform().SetPosition({3, 0, 0});
    auto& text = label.AddComponent<TextMesh>();
    text.SetText("P1");
    text.faceCamera = true;
    auto& canvas = renderer->canvas();
    const Rgb black{0, 0, 0};
    canvas.PushClipRect(Rect(0, 0, 160, 180));
    canvas.DrawText(*Font::DefaultBold(), "GO! GO! GO!", {100, 10}, 40, Color::Green());  // half of it clipped
    canvas.PopClipRect();
    Draw();
    // Left third: the smoke puff; right third: the label; bottom: canvas text left of the clip edge only.
    EXPECT_GT(CountNot(80, 60, 130, 120, black), 200);
    EXPECT_GT(CountNot(190, 60, 240, 120, black), 40);
    EXPECT_GT(CountNot(100, 130, 160, 175, black), 40);
    EXPECT_EQ(CountNot(160, 130, 320, 175, black), 0);
    // The canvas is per frame: the next frame has no text.
    Draw();
    EXPECT_EQ(CountNot(100, 130, 160, 175, black), 0);
}

TEST_F(OffscreenRenderTest, BodiesAreDrawnBetweenTheirLastTwoSimulatedPoses) {
    RenderSettings::fog = false;
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0}, CameraClearFlags::SolidColor);
    SceneObject& car = MakeMesh("Car", MeshBuilder::Box({1, 1, 1}), Material::Create("Unlit", Color::Red()), {2, 0, 0});
    car.transform().SetPreviousWorldPose({-2, 0, 0}, Quaternion(1, 0, 0, 0));
    auto redAt = [&](float alpha) {
        renderer->Render(alpha);
        EXPECT_TRUE(renderer->ReadFrame(frame));
        int sum = 0, n = 0;
        for (int x = 0; x < kWidth; ++x)
            if (Near(At(x, kHeight / 2), Color::Red(), 1)) sum += x, ++n;
        return n ? float(sum) / n : -1.0f;
    };
    const float left = redAt(0.0f), middle = redAt(0.5f), right = redAt(1.0f);
    EXPECT_LT(left, kWidth / 2 - 30);
    EXPECT_NEAR(middle, kWidth / 2, 2);
    EXPECT_GT(right, kWidth / 2 + 30);
    EXPECT_NEAR(middle - left, right - middle, 2);

    // A chase camera placed from the simulated pose, told which body it follows, keeps that body still on screen.
    cam.transform().SetPosition({2, 0, -10});
    cam.interpolationTarget = &car.transform();
    for (float alpha : {0.0f, 0.3f, 1.0f}) EXPECT_NEAR(redAt(alpha), kWidth / 2, 1.5f) << alpha;
}

TEST_F(OffscreenRenderTest, SteadyFramesAllocateNothingAndDynamicMeshesUploadOncePerFrame) {
    Light& sun = CreateObject("Sun").AddComponent<Light>();
    SkyPresets::Apply(SkyKind::Dusk, &sun);
    MakeCamera({0, 3, -12}, {0, 0, 0});
    auto skid = std::make_shared<Mesh>("Skid");
    skid->MarkDynamic();
    MakeMesh("Skid", skid, Material::Create("Transparent/Diffuse", Color(0, 0, 0, 0.5f)));
    MakeMesh("Ground", MeshBuilder::Plane(50, 50, 10, 10), Material::Create("Standard", Color::FromHex(0x50a040)));
    auto& ps = CreateObject("Smoke").AddComponent<ParticleSystem>();
    ps.emissionRate = 60;
    auto& label = CreateObject("Label").AddComponent<TextMesh>();
    std::vector<Vector3> quad = {{-1, 0.1f, 0}, {-1, 0.1f, 2}, {1, 0.1f, 2}, {1, 0.1f, 0}};
    const uint32_t tris[] = {0, 1, 2, 0, 2, 3};
    char speed[16];
    auto frameWork = [&](int i) {
        // The skid marks change three times in a frame; the speed label every frame.
        for (int k = 0; k < 3; ++k) {
            quad[0].x = -1.0f - 0.01f * (i % 7) - k * 0.001f;
            skid->SetVertices(quad);
            skid->SetTriangles(tris);
        }
        std::snprintf(speed, sizeof speed, "%d km/h", 100 + i % 50);
        label.SetText(speed);
        DebugLines::Draw({0, 0, 0}, {0, 5, 0}, Color::Red());
        renderer->canvas().DrawText(*Font::Default(), speed, {10, 10}, 24, Color::White());
        renderer->canvas().FillRoundedRect(Rect(200, 10, 100, 40), 8, Color(0, 0, 0, 0.5f));
        // The renderer's share of a frame (the rest of the frame loop is the core's business).
        ps.Simulate(1.0f / 60);
        renderer->Render(1.0f);
    };
    for (int i = 0; i < 60; ++i) frameWork(i);
    // The renderer bakes the standard faces on a thread of its own from start-up; this scene draws only one of
    // them, so wait for the others here, or that thread's allocations would be counted against the frames.
    for (const std::shared_ptr<Font>& font : {Font::Default(), Font::DefaultBold(), Font::DefaultMono()}) font->atlas();
    const uint64_t uploads = renderer->meshUploads();
    const uint64_t allocations = testalloc::Count();
    for (int i = 60; i < 90; ++i) frameWork(i);
    EXPECT_EQ(testalloc::Count() - allocations, 0u);
    // 30 frames: the skid mesh once a frame, the label's mesh once a frame.
    EXPECT_EQ(renderer->meshUploads() - uploads, 60u);
}

// The phone's path: the same shaders under an OpenGL ES 3 context draw the same picture.
TEST(OpenGlEsRenderTest, EsContextDrawsTheScene) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine engine{Windowed()};
    WindowConfig wc;
    wc.width = kWidth;
    wc.height = kHeight;
    wc.hidden = true;
    wc.vsync = false;
    wc.preferGles = true;
    wc.msaaSamples = 4;
    auto created = RenderSubsystem::Create(wc);
    if (!created || !created->window()->gles()) GTEST_SKIP() << "no OpenGL ES context can be made here";
    KeepGlDriverLoaded();
    RenderSubsystem& renderer = *created;
    engine.AddSubsystem(std::move(created));
    Light& sun = CreateObject("Sun").AddComponent<Light>();
    SkyPresets::Apply(SkyKind::Overcast, &sun);
    SceneObject& cam = CreateObject("Camera");
    cam.transform().SetPosition({0, 1, -6});
    cam.AddComponent<Camera>();
    SceneObject& box = CreateObject("Box");
    box.transform().SetPosition({0, 1, 0});
    box.AddComponent<MeshFilter>(MeshBuilder::Box());
    box.AddComponent<MeshRenderer>(Material::Create("Standard", Color::Red()));
    CreateObject("Smoke").AddComponent<ParticleSystem>();
    CreateObject("Label").AddComponent<TextMesh>().SetText("ES");
    renderer.canvas().DrawText(*Font::Default(), "Lap 1/3", {10, 10}, 20, Color::White());
    engine.RunFrames(3);
    FrameImage frame;
    ASSERT_TRUE(renderer.ReadFrame(frame));
    const uint32_t middle = frame.Pixel(kWidth / 2, kHeight / 2), top = frame.Pixel(kWidth / 2, 2);
    EXPECT_GT(int(middle & 0xff), 120);
    EXPECT_LT(int((middle >> 8) & 0xff), 40);
    EXPECT_NEAR(int(top & 0xff), int((top >> 16) & 0xff), 30);  // grey overcast sky
}
