// Frame time of a race at each picture quality level (0, 1, 2), drawn offscreen through Mesa
// (SDL_VIDEODRIVER=offscreen) at 1280 x 720: a shipped track's grid with eight computer drivers racing, median and
// 99th percentile over 300 frames, each frame waited for on the GPU. Arg: the level.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "FrameTimes.h"
#include "content/RaceScene.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSubsystem.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"
#include "game/race/Statistics.h"

namespace {

constexpr const char* kTrack = "sunpeak_speedway";
constexpr int kFrames = 300;

void BM_RaceFrameAtQualityLevel(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Log::SetStderrEnabled(false);
    engine::KeyValueStore::UseMemory();
    engine::EngineConfig config;
    config.headless = false;
    config.seed = 7;
    engine::Engine engine(config);
    engine::InputSubsystem::InstallScripted(engine);
    engine::AudioSubsystem::InstallNull(engine);
    engine::PhysicsSubsystem::Install(engine);
    engine::WindowConfig window;
    window.vsync = false;
    window.hidden = true;
    auto created = engine::RenderSubsystem::Create(window);
    if (!created) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    engine::RenderSubsystem& renderer = *created;
    engine.AddSubsystem(std::move(created));
    engine::UiSubsystem::Install(engine);

    content::RaceScene::Overrides o;
    o.raceType = Trelvik::RaceManager::RaceType::Circuit;
    o.laps = 3;
    o.opponents = 7;
    o.seed = 7;
    content::RaceScene::RegisterShippedTracks(engine.scenes(), o);
    auto loading = engine.scenes().LoadSceneAsync(kTrack);
    for (int i = 0; i < 1000 && !loading->isDone; ++i) engine.Step();
    for (int i = 0; i < 1000 && !Trelvik::Statistics::mee; ++i) engine.Step();
    if (!Trelvik::Statistics::mee) {
        state.SkipWithError("the race did not load");
        return;
    }
    Trelvik::Statistics::mee->AIMode();
    engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)), true);
    // Past the countdown, into the race.
    engine.RunFrames(300);
    renderer.Finish();

    benchframes::MeasureFrames(state, engine, renderer, kFrames);
    state.counters["msaa"] = engine::QualitySettings::AppliedMsaaSamples();
}
BENCHMARK(BM_RaceFrameAtQualityLevel)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
