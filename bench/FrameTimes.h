#pragma once
// Frame times of a scene drawn through a real renderer: `frames` steps, each waited for on the GPU, reported as
// the median and the 99th percentile (milliseconds) with the frame's draw calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderSubsystem.h"

namespace benchframes {

// A hidden window's renderer, without vsync, added to the engine; null (and the benchmark skipped) when this machine
// gives no OpenGL context.
inline engine::RenderSubsystem* AddHiddenRenderer(benchmark::State& state, engine::Engine& engine,
                                                  engine::WindowConfig window) {
    window.vsync = false;
    window.hidden = true;
    auto created = engine::RenderSubsystem::Create(window);
    if (!created) {
        state.SkipWithError("no OpenGL context");
        return nullptr;
    }
    engine::RenderSubsystem* renderer = created.get();
    engine.AddSubsystem(std::move(created));
    return renderer;
}

inline void MeasureFrames(benchmark::State& state, engine::Engine& engine, engine::RenderSubsystem& renderer,
                          int frames) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < frames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.Step();
            renderer.Finish();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["draw_calls"] = renderer.drawCalls();
}

}  // namespace benchframes
