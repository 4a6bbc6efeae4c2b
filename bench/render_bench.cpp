// Frame time drawn offscreen (Mesa, SDL_VIDEODRIVER=offscreen): median and 99th percentile over 600 frames, each
// frame waited for on the GPU. Args: width, height, antialiasing samples.
//   DemoSceneFrame      the renderer's demo scene
//   VehicleLineupFrame  every vehicle of the vehicle table side by side (what the vehicles' meshes cost)
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "FrameTimes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSubsystem.h"

// The demo scene lives in the game executable, not in a library; compile it in here.
#include "app/DemoCameraRig.cpp"
#include "app/DemoScene.cpp"
#include "app/EngineSetup.cpp"
#include "app/VehicleLineup.cpp"

namespace {
void DrawFrames(benchmark::State& state, bool (*build)(engine::Scene&, float)) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Log::SetStderrEnabled(false);
    engine::EngineConfig config;
    config.headless = false;
    engine::Engine engine(config);
    engine::WindowConfig window;
    window.width = static_cast<int>(state.range(0));
    window.height = static_cast<int>(state.range(1));
    window.msaaSamples = static_cast<int>(state.range(2));
    engine::RenderSubsystem* created = benchframes::AddHiddenRenderer(state, engine, window);
    if (!created) return;
    engine::RenderSubsystem& renderer = *created;
    if (!build(engine.scene(), static_cast<float>(window.width) / static_cast<float>(window.height))) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    engine.RunFrames(30);
    renderer.Finish();

    benchframes::MeasureFrames(state, engine, renderer, 600);
}
void BM_DemoSceneFrame(benchmark::State& state) {
    DrawFrames(state, [](engine::Scene& scene, float) {
        app::BuildDemoScene(scene);
        return true;
    });
}
void BM_VehicleLineupFrame(benchmark::State& state) {
    DrawFrames(state, app::BuildVehicleLineup);
}
BENCHMARK(BM_DemoSceneFrame)
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 4})
    ->Args({1920, 1080, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VehicleLineupFrame)->Args({1280, 720, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
