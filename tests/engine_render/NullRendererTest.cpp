// Headless runs: the null renderer accepts everything the game and UI do and draws nothing.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Font.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"

using namespace engine;

// Builds a scene with a camera, a mesh, particles and text, steps it without a window, and checks
// that per-frame state is still cleared although nothing is drawn. Calls that need a picture must
// fail by returning false.
TEST(NullRendererTest, AFullSceneRunsAndEveryCallStaysValid) {
    Engine engine;
    // The engine takes ownership and hands back a reference to the base type; the cast holds
    // because the object passed in is a NullRenderer.
    auto& renderer =
        static_cast<NullRenderer&>(engine.AddSubsystem(std::make_unique<NullRenderer>(glm::ivec2(800, 600))));
    EXPECT_EQ(Renderer::Current(), &renderer);
    EXPECT_EQ(Screen::size(), glm::ivec2(800, 600));
    SceneObject& cam = CreateObject("cam");
    cam.AddComponent<Camera>();
    SceneObject& box = CreateObject("box");
    box.AddComponent<MeshFilter>(MeshBuilder::Box());
    box.AddComponent<MeshRenderer>(Material::Create("Standard", Color::Red()));
    box.AddComponent<ParticleSystem>();
    CreateObject("label").AddComponent<TextMesh>().SetText("Racer 2");
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->pixelRect(), Rect(0, 0, 800, 600));

    DebugLines::Draw({0, 0, 0}, {0, 10, 0}, Color::Red());          // this frame only
    DebugLines::Draw({0, 0, 0}, {10, 0, 0}, Color::Green(), 0.5f);  // half a second
    renderer.canvas().DrawText(*Font::Default(), "Pos 1/6", {20, 680}, 48, Color::White());
    engine.Step();
    EXPECT_EQ(renderer.frameCount(), 1u);
    // After one step the line without a duration is gone and the half-second one remains.
    EXPECT_EQ(renderer.debugLines().lines().size(), 1u);
    // The canvas must be emptied each frame here too, or text queued by a long headless run would
    // pile up.
    EXPECT_TRUE(renderer.canvas().batches().empty());
    // Enough further frames for the half-second line to expire.
    engine.RunFrames(60);
    EXPECT_TRUE(renderer.debugLines().lines().empty());

    LogCapture log;
    EXPECT_FALSE(renderer.Screenshot("/tmp/never.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Screenshot \"/tmp/never.png\" not taken: headless runs draw nothing"));
    FrameImage image;
    EXPECT_FALSE(renderer.ReadFrame(image));
    Screen::SetFullScreen(true);  // no window: nothing happens
    EXPECT_FALSE(Screen::fullScreen());
}

// Current() must be null even after another test in this process had a renderer, so an engine has
// to withdraw its renderer when it is destroyed.
TEST(NullRendererTest, WithoutAnyRendererScreenAndDebugCallsStillWork) {
    Engine engine;
    EXPECT_EQ(Renderer::Current(), nullptr);
    EXPECT_EQ(Screen::size(), Screen::kHeadlessSize);
    DebugLines::Draw({0, 0, 0}, {1, 1, 1});  // dropped
    // No check follows: the frames only have to run through without a renderer.
    engine.RunFrames(3);
}
