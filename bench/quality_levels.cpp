// Frame time of a race at each picture quality level (0, 1, 2), drawn offscreen through Mesa
// (SDL_VIDEODRIVER=offscreen) at 1280 x 720: a shipped track's grid with eight computer drivers racing, each frame
// waited for on the GPU. One race is loaded; the levels take turns (applied at once, as the settings page does),
// in rounds of 40 frames after 10 frames to settle, each round starting at another level, so a loaded machine's
// ups and downs fall on every level alike. Counters: the median and 90th percentile frame time per level (ms), and
// the median of drawing alone (the same frame drawn again, without the game's step: what the level can change).
// With BR_QUALITY_SHOTS=DIR set, the last race moment is also saved at each level as DIR/level-N.png.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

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
constexpr int kRounds = 8;
constexpr int kSettleFrames = 10;
constexpr int kFramesPerRound = 40;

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
    engine::RenderSubsystem* created = benchframes::AddHiddenRenderer(state, engine, engine::WindowConfig{});
    if (!created) return;
    engine::RenderSubsystem& renderer = *created;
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
    // Past the countdown, into the race.
    engine.RunFrames(300);
    renderer.Finish();

    constexpr int levels = engine::QualitySettings::levelCount;
    std::vector<double> ms[levels], drawMs[levels];
    for (auto& m : ms) m.reserve(kRounds * kFramesPerRound);
    for (auto& m : drawMs) m.reserve(kRounds * kFramesPerRound);
    auto since = [](std::chrono::steady_clock::time_point t0) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    int drawCalls[levels] = {};
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round)
            for (int k = 0; k < levels; ++k) {
                const int level = (round + k) % levels;
                engine::QualitySettings::SetQualityLevel(level, true);
                engine.RunFrames(kSettleFrames);
                renderer.Finish();
                for (int i = 0; i < kFramesPerRound; ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    engine.Step();
                    renderer.Finish();
                    ms[level].push_back(since(t0));
                    const auto t1 = std::chrono::steady_clock::now();
                    renderer.Render(engine.interpolationAlpha());
                    renderer.Finish();
                    drawMs[level].push_back(since(t1));
                }
                drawCalls[level] = renderer.drawCalls();
            }
    }
    for (int level = 0; level < levels; ++level) {
        std::vector<double>& m = ms[level];
        std::sort(m.begin(), m.end());
        std::sort(drawMs[level].begin(), drawMs[level].end());
        const std::string l = "L" + std::to_string(level);
        state.counters[l + "_draw_ms"] = drawMs[level][drawMs[level].size() / 2];
        state.counters[l + "_median_ms"] = m[m.size() / 2];
        state.counters[l + "_p90_ms"] = m[m.size() * 9 / 10];
        state.counters[l + "_draw_calls"] = drawCalls[level];
        state.counters[l + "_render_scale"] = engine::QualitySettings::PresetFor(level).renderScale;
    }
    if (const char* dir = std::getenv("BR_QUALITY_SHOTS"))
        for (int level = 0; level < levels; ++level) {
            engine::QualitySettings::SetQualityLevel(level, true);
            renderer.Render(engine.interpolationAlpha());
            renderer.Screenshot(std::string(dir) + "/level-" + std::to_string(level) + ".png");
        }
    engine::QualitySettings::SetQualityLevel(2, true);
}
BENCHMARK(BM_RaceFrameAtQualityLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
