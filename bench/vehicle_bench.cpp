// Vehicle physics cost: one car and ten cars from the shipped vehicle table driving circles on a flat pad, with
// the surface manager and skid marks in the scene so the wheels do their full work.
//   Step:  the game's physics-step work (Car_Controller::FixedUpdate), per step for all cars.
//   Frame: the game's per-frame work (Car_Controller and its four Wheels), per frame for all cars.
//   Engine frame: a whole headless frame, Bullet and the wheel colliders included.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/VehicleDesign.h"
#include "content/VehicleTemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "game/vehicle/Car_Controller.h"
#include "game/vehicle/Skidmark.h"
#include "game/vehicle/SurfaceManager.h"
#include "game/vehicle/Wheels.h"

namespace {

using engine::Vector3;
using Trelvik::Car_Controller;

struct Pad {
    explicit Pad(int cars) {
        engine::Log::SetStderrEnabled(false);
        engine::PhysicsSubsystem::Install(engine);
        std::string error;
        const auto table = content::VehicleTable::LoadFile(content::VehicleTable::DefaultPath(), error);
        engine::SceneObject& ground = engine::CreateObject("Pad");
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.SetSize(Vector3(2000.0f, 1.0f, 2000.0f));
        box.SetCenter(Vector3(0, -0.5f, 0));
        box.SetMaterial(engine::PhysicMaterial::Make("Asphalt"));
        engine::CreateObject("Skidmarks").AddComponent<Trelvik::Skidmark>();
        auto& surfaces = engine::CreateObject("Surfaces").AddComponent<Trelvik::SurfaceManager>();
        surfaces.terrainSurfaceTypes.push_back(
            {"Asphalt", Trelvik::SurfaceType::OnRoad, content::VehicleTemplateBuilder::BuildTyreSmoke()});
        for (int i = 0; i < cars; ++i) {
            const auto& design = table->players[static_cast<size_t>(i) % table->players.size()];
            engine::SceneObject& t = content::VehicleTemplateBuilder::Build(design, true, {.racerParts = false});
            engine::SceneObject& v =
                engine::Instantiate(t, Vector3(60.0f * static_cast<float>(i), 0, 0), engine::Quat::Identity());
            auto* car = v.GetComponent<Car_Controller>();
            car->controllable = true;
            car->motorInput = 0.7f;
            car->steerInput = 0.35f;
            controllers.push_back(car);
            for (auto* w : v.GetComponentsInChildren<Trelvik::Wheels>()) wheels.push_back(w);
        }
        engine.Step();
        for (auto* c : controllers) c->Unfreeze();
        engine.RunGameSeconds(8.0);  // up to speed and sliding round
    }
    engine::Engine engine;
    std::vector<Car_Controller*> controllers;
    std::vector<Trelvik::Wheels*> wheels;
};

void BM_VehicleStep(benchmark::State& state) {
    Pad pad(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (auto* c : pad.controllers) c->FixedUpdate();
    state.SetLabel("Car_Controller::FixedUpdate for all cars, per physics step");
}
BENCHMARK(BM_VehicleStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_VehicleFrame(benchmark::State& state) {
    Pad pad(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (auto* c : pad.controllers) c->Update();
        for (auto* w : pad.wheels) w->Update();
    }
    state.SetLabel("Car_Controller and Wheels Update for all cars, per frame");
}
BENCHMARK(BM_VehicleFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_VehicleEngineFrame(benchmark::State& state) {
    Pad pad(static_cast<int>(state.range(0)));
    for (auto _ : state) pad.engine.Step();
    state.SetLabel("whole headless 1/60 s frame, physics included");
}
BENCHMARK(BM_VehicleEngineFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
