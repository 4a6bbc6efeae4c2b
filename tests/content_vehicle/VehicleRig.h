#pragma once
// A headless test ground for the built vehicle templates: physics on, a long flat road, and a vehicle copied from
// its template, ready to drive along +z.
#include <memory>
#include <string>

#include "content/VehicleDesign.h"
#include "content/VehicleTemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "game/vehicle/Car_Controller.h"

namespace vehicletest {

class VehicleRig {
public:
    VehicleRig() {
        engine::Log::SetStderrEnabled(false);
        engine::PhysicsSubsystem::Install(engine);
        engine::SceneObject& ground = engine::CreateObject("Road");
        ground.SetLayer(engine::LayerMask::NameToLayer("Ground"));
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.SetSize(engine::Vector3(200.0f, 1.0f, 8000.0f));
        box.SetCenter(engine::Vector3(0, -0.5f, 3900.0f));
        std::string error;
        table = *content::VehicleTable::LoadFile(content::VehicleTable::DefaultPath(), error);
    }

    // A copy of the vehicle in the scene at the origin, first frame run, free to move and under the driver's control.
    Trelvik::Car_Controller& Spawn(const content::VehicleDesign& design, bool player = true) {
        engine::SceneObject& t = content::VehicleTemplateBuilder::Build(design, player, {.racerParts = false});
        engine::SceneObject& v = engine::Instantiate(t);
        auto& car = *v.GetComponent<Trelvik::Car_Controller>();
        engine.Step();
        car.Unfreeze();
        car.controllable = true;
        return car;
    }

    void RunSeconds(double s) { engine.RunGameSeconds(s); }

    engine::Engine engine;
    content::VehicleTable table;
};

}  // namespace vehicletest
