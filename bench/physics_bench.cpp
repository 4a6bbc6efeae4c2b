// Physics cost on a race-sized scene: ten plain four-wheeled cars lapping a ring road (a 300 m radius oval of
// about 17 000 triangles with barrier walls on both sides), driven by a simple lane keeper.
//   Step: one fixed physics step for all ten cars (wheels, Bullet, contacts); also per car.
//   Rays: seven 20 m probe rays per car (ahead, ±15°, ±45°, ±90°) for all ten cars.
// Each also reports the heap allocations Bullet made while measured (a steady race makes none).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "../tests/engine_physics/PhysicsRig.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;

constexpr float kRadius = 300.0f;   // centre line of the ring
constexpr float kHalfWidth = 7.0f;  // road half width
constexpr float kSegment = 2.0f;    // length of one strip of road
constexpr float kBarrierHeight = 1.2f;
constexpr int kCars = 10;

// The ring road and its two barrier walls, one triangle mesh on "Ground".
SceneObject& RingRoad() {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    const int around = static_cast<int>(2 * Mathf::PI * kRadius / kSegment);
    const int across = 7;
    const int row = across + 1 + 4;  // road points, then inner and outer wall tops and feet
    for (int k = 0; k <= around; ++k) {
        const float a = 2 * Mathf::PI * static_cast<float>(k) / static_cast<float>(around);
        const Vector3 out(std::cos(a), 0, std::sin(a));
        for (int i = 0; i <= across; ++i) {
            const float r = kRadius - kHalfWidth + 2 * kHalfWidth * static_cast<float>(i) / across;
            vertices.push_back(out * r);
        }
        vertices.push_back(out * (kRadius - kHalfWidth));
        vertices.push_back(out * (kRadius - kHalfWidth) + Vector3(0, kBarrierHeight, 0));
        vertices.push_back(out * (kRadius + kHalfWidth));
        vertices.push_back(out * (kRadius + kHalfWidth) + Vector3(0, kBarrierHeight, 0));
    }
    for (int k = 0; k < around; ++k) {
        const int a = k * row, b = (k + 1) * row;
        for (int i = 0; i < across; ++i)
            indices.insert(indices.end(), {a + i, b + i, a + i + 1, a + i + 1, b + i, b + i + 1});
        const int w = across + 1;
        indices.insert(indices.end(), {a + w, a + w + 1, b + w, b + w, a + w + 1, b + w + 1});  // inner wall
        indices.insert(indices.end(), {a + w + 2, b + w + 2, a + w + 3, a + w + 3, b + w + 2, b + w + 3});  // outer
    }
    SceneObject& road = CreateObject("Ring");
    road.SetLayer(LayerMask::NameToLayer("Ground"));
    road.AddComponent<MeshCollider>().SetTriangles(std::move(vertices), std::move(indices));
    return road;
}

struct Race {
    rig::World world;
    std::vector<rig::Car> cars;

    Race() {
        Log::SetStderrEnabled(false);
        RingRoad();
        for (int i = 0; i < kCars; ++i) {
            // Spread round the ring, two lanes, heading anticlockwise seen from above.
            const float a = 2 * Mathf::PI * static_cast<float>(i) / kCars;
            const float lane = (i % 2 == 0) ? -3.0f : 3.0f;
            const Vector3 at =
                Vector3(std::cos(a), 0, std::sin(a)) * (kRadius + lane) + Vector3(0, rig::kRideHeight, 0);
            const Vector3 heading(-std::sin(a), 0, std::cos(a));
            cars.push_back(rig::MakeCar(at, 0, "Car" + std::to_string(i)));
            cars.back().root->transform().SetRotation(Quat::LookRotation(heading));
        }
        for (int i = 0; i < 300; ++i) Step();  // up to racing speed
    }

    // The lane keeper: steer for the centre line, hold about 30 m/s.
    void Drive() {
        for (rig::Car& car : cars) {
            const Vector3 p = car.position();
            const Vector3 flat(p.x, 0, p.z);
            const float off = glm::length(flat) - kRadius;  // + outside
            const Vector3 tangent = glm::normalize(Vector3(-p.z, 0, p.x));
            const float heading = Vec::SignedAngle(car.root->transform().forward(), tangent, Vec::Up());
            const float steer = (-std::atan(2.7f / kRadius) * Mathf::Rad2Deg - 1.5f * off + heading) / 30.0f;
            const float speed = car.forwardSpeed();
            car.Drive(speed < 30 ? 1.0f : 0.2f, speed > 33 ? 0.3f : 0.0f, std::clamp(steer, -1.0f, 1.0f));
        }
    }

    void Step() {
        Drive();
        world.physics.FixedStep(0.02f);
        world.physics.DeliverContacts();
    }
};

void ReportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["bullet_allocs"] = static_cast<double>(PhysicsSubsystem::LibraryAllocations() - before);
}

void BM_PhysicsStep(benchmark::State& state) {
    Race race;
    const uint64_t before = PhysicsSubsystem::LibraryAllocations();
    for (auto _ : state) race.Step();
    ReportAllocations(state, before);
    state.counters["per_car"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCars,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    float slowest = 1e9f;
    for (const rig::Car& car : race.cars) slowest = std::min(slowest, car.forwardSpeed());
    state.counters["slowest_car_mps"] = slowest;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_ProbeRays(benchmark::State& state) {
    Race race;
    const float angles[7] = {0, 15, -15, 45, -45, 90, -90};
    const uint64_t before = PhysicsSubsystem::LibraryAllocations();
    int hits = 0;
    for (auto _ : state) {
        for (const rig::Car& car : race.cars) {
            const Transform& t = car.root->transform();
            const Vector3 origin = t.position();  // below the barrier tops
            for (float a : angles) {
                RaycastHit hit;
                hits += Physics::Raycast(origin, Quat::AngleAxis(a, Vec::Up()) * t.forward(), hit, 20.0f) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    ReportAllocations(state, before);
    state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * 7 * kCars);
}
BENCHMARK(BM_ProbeRays)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
