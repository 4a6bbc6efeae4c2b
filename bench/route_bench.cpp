// Route look-ups: every racer asks the route for three points a frame, so GetRoutePoint must stay cheap on the
// longest shipped track, and building a track layout is the bulk of loading a race scene.
#include <benchmark/benchmark.h>

#include "content/TrackBuilder.h"
#include "content/TrackDesign.h"
#include "content/TrackPlanner.h"
#include "engine/core/Engine.h"
#include "game/race/WaypointCircuit.h"

namespace {

// The longest shipped track's route, woken and ready.
struct LongRoute {
    engine::Engine engine;
    Trelvik::WaypointCircuit* circuit = nullptr;
    LongRoute() {
        content::TrackLayout layout = content::TrackBuilder::Build(
            content::TrackPlanner::Plan(content::TrackDesign::Load("coastline_grand_tour")), engine.scene(), nullptr,
            true);
        circuit = layout.mPathContainer->GetComponent<Trelvik::WaypointCircuit>();
    }
};

void BM_GetRoutePoint(benchmark::State& state) {
    static LongRoute route;
    float d = 0;
    const float step = route.circuit->distances.back() / 997.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(route.circuit->GetRoutePoint(d));
        d += step;
    }
    state.counters["nodes"] = route.circuit->numPoints;
}
BENCHMARK(BM_GetRoutePoint);

void BM_PlanTrack(benchmark::State& state) {
    const content::TrackDesign design = content::TrackDesign::Load("coastline_grand_tour");
    for (auto _ : state) benchmark::DoNotOptimize(content::TrackPlanner::Plan(design));
}
BENCHMARK(BM_PlanTrack)->Unit(benchmark::kMillisecond);

void BM_BuildTrack(benchmark::State& state) {
    const content::TrackPlan plan = content::TrackPlanner::Plan(content::TrackDesign::Load("coastline_grand_tour"));
    for (auto _ : state) {
        engine::Engine engine;
        benchmark::DoNotOptimize(content::TrackBuilder::Build(plan, engine.scene()));
    }
}
BENCHMARK(BM_BuildTrack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
