// The physics floor of a race on each shipped track: the track's own static meshes in a plain Bullet world, eight
// btRaycastVehicles lapping it with five probe rays each per step, no engine or game code in the loop. Reports
// µs per physics step and the real-time factor; bench/race_realtime compares the full race against it.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "PhysicsFloor.h"
#include "RaceBenchScene.h"

namespace {

constexpr double kSeconds = 60.0;

void BM_PhysicsFloor(benchmark::State& state, const std::string& track) {
    std::vector<floorbench::TrackMesh> meshes;
    std::vector<engine::Vector3> route;
    {
        racebench::RaceEngine race(1);
        if (!race.Load(track, 1)) {
            state.SkipWithError("the track did not load");
            return;
        }
        meshes = racebench::RaceEngine::StaticMeshes();
        route = racebench::RaceEngine::RoutePoints();
    }
    floorbench::FloorResult r;
    for (auto _ : state) {
        floorbench::Floor floor(meshes, route);
        floor.Run(2.0);  // settle on the suspension
        r = floor.Run(kSeconds);
    }
    state.counters["step_us"] = r.stepMicros;
    state.counters["real_time_factor"] = r.realTimeFactor;
    state.counters["metres_per_car"] = r.metresDriven;
    std::printf("floor %-22s %8.1f us/step  %7.0fx real time  %6.0f m per car\n", track.c_str(), r.stepMicros,
                r.realTimeFactor, r.metresDriven);
}

const bool registered = [] {
    for (const std::string& track : racebench::Tracks())
        benchmark::RegisterBenchmark(("BM_PhysicsFloor/" + track).c_str(), BM_PhysicsFloor, track)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
