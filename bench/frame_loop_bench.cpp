// Frame-loop overhead: 1,000 objects with 3 small components each, stepped headless.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {
class Spin : public engine::Behaviour {
    BR_COMPONENT(Spin)
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
class Drift : public engine::Behaviour {
    BR_COMPONENT(Drift)
public:
    float x = 0;
    void FixedUpdate() override { x += 0.01f; }
};
// Overrides no callback, so it adds the cost of a component that is merely attached.
class Idle : public engine::Behaviour {
    BR_COMPONENT(Idle)
};

void BM_FrameLoop1000Objects(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 1000; ++i) {
        auto& o = engine::CreateObject("o");
        o.AddComponent<Spin>();
        o.AddComponent<Drift>();
        o.AddComponent<Idle>();
    }
    // Ten untimed frames first, so work done only on the new objects' early frames stays out of
    // the measurement.
    engine.RunFrames(10);
    for (auto _ : state) engine.Step();
    state.SetLabel("time per frame, 1000 objects x 3 components");
}
BENCHMARK(BM_FrameLoop1000Objects)->Unit(benchmark::kMicrosecond);

void BM_InstantiateCarLikeTree(benchmark::State& state) {
    engine::Engine engine;
    auto& tmpl = engine.templates().CreateObject("Car");
    // With the root this makes nine objects and nine components: eight parts with one Idle each,
    // and a Spin on the root.
    for (int w = 0; w < 8; ++w) engine.templates().CreateObject("part", &tmpl.transform()).AddComponent<Idle>();
    tmpl.AddComponent<Spin>();
    for (auto _ : state) {
        auto& copy = engine::Instantiate(tmpl);
        engine::DestroyImmediate(copy);
        // Inside the timed loop, so an iteration pays for its own clean-up and destroyed copies
        // don't carry over into the next.
        engine.scene().FlushDestroyed();
    }
}
BENCHMARK(BM_InstantiateCarLikeTree)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
