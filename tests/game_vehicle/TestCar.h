#pragma once
// A car made by hand for the vehicle tests: a 1200 kg body with a box collider, four wheel colliders with their
// Wheels components and visible wheels, on a flat static ground. The controller keeps its construction defaults.
#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/Car_Controller.h"
#include "game/vehicle/Wheels.h"

namespace vehicletest {

using engine::SceneObject;
using engine::Vector3;

struct TestCar {
    SceneObject* root = nullptr;
    Trelvik::Car_Controller* car = nullptr;
    engine::RigidBody* body = nullptr;
    std::array<engine::WheelCollider*, 4> wheels{};  // FL, FR, RL, RR
    std::array<Trelvik::Wheels*, 4> wheelFx{};
    std::array<SceneObject*, 4> visible{};
};

// A static box whose top face is at y = 0.
inline SceneObject& Ground(float size = 2000.0f, std::shared_ptr<const engine::PhysicMaterial> material = nullptr) {
    SceneObject& ground = engine::CreateObject("Ground");
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.SetSize(Vector3(size, 1.0f, size));
    box.SetCenter(Vector3(0, -0.5f, 0));
    if (material) box.SetMaterial(std::move(material));
    return ground;
}

// Built in the active scene at position; configure runs before the car wakes (its Start is on the next frame).
template <class Configure>
TestCar BuildCar(const Vector3& position, Configure&& configure) {
    TestCar t;
    SceneObject& root = engine::CreateObject("TestCar");
    root.transform().SetPosition(position);
    t.root = &root;
    t.body = &root.AddComponent<engine::RigidBody>();
    t.body->SetMass(1200.0f);
    t.car = &root.AddComponent<Trelvik::Car_Controller>();
    t.car->centerOfMass = Vector3(0, 0.35f, 0);
    SceneObject& chassis = engine::CreateObject("Body", &root.transform());
    auto& box = chassis.AddComponent<engine::BoxCollider>();
    box.SetSize(Vector3(1.8f, 0.6f, 4.2f));
    box.SetCenter(Vector3(0, 0.6f, 0));
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    const float xs[4] = {-0.78f, 0.78f, -0.78f, 0.78f};
    const float zs[4] = {1.3f, 1.3f, -1.3f, -1.3f};
    for (int i = 0; i < 4; ++i) {
        SceneObject& w = engine::CreateObject(names[i], &root.transform());
        w.transform().SetLocalPosition(Vector3(xs[i], 0.5f, zs[i]));
        auto& collider = w.AddComponent<engine::WheelCollider>();
        collider.radius = 0.34f;
        collider.suspensionDistance = 0.3f;
        collider.suspensionSpring.targetPosition = 0.2f;
        t.wheels[i] = &collider;
        t.wheelFx[i] = &w.AddComponent<Trelvik::Wheels>();
        t.visible[i] = &engine::CreateObject(std::string(names[i]) + "_Mesh", &root.transform());
    }
    t.car->FL_Wheel = t.visible[0]->transform();
    t.car->FR_Wheel = t.visible[1]->transform();
    t.car->RL_Wheel = t.visible[2]->transform();
    t.car->RR_Wheel = t.visible[3]->transform();
    t.car->FL_WheelCollider = t.wheels[0];
    t.car->FR_WheelCollider = t.wheels[1];
    t.car->RL_WheelCollider = t.wheels[2];
    t.car->RR_WheelCollider = t.wheels[3];
    configure(*t.car);
    return t;
}
inline TestCar BuildCar(const Vector3& position = Vector3(0.0f)) {
    return BuildCar(position, [](Trelvik::Car_Controller&) {});
}

// Runs frames until n more physics steps have been taken.
inline void RunSteps(engine::Engine& engine, int n) {
    const double target = engine::Time::fixedTime() + (n - 0.5) * engine::Time::fixedDeltaTime();
    while (engine::Time::fixedTime() < target) engine.Step();
}

}  // namespace vehicletest
