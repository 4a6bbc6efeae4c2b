// A steady race step allocates nothing: not in the physics, not in Bullet.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "PhysicsRig.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace rig;

TEST(AllocationTest, SteadyRaceStepAllocatesNothing) {
    World w;
    GridGround(40, -40, 400);
    SceneObject& zone = CreateObject("Checkpoint");
    zone.transform().SetPosition(Vector3(0, 1, 60));
    auto& trigger = zone.AddComponent<BoxCollider>();
    trigger.SetSize(Vector3(30, 4, 4));
    trigger.SetIsTrigger(true);
    zone.AddComponent<HookCounter>();
    std::vector<Car> cars;
    for (int i = 0; i < 4; ++i) {
        cars.push_back(MakeCar(Vector3(-6.0f + 4 * i, kRideHeight, 0), 0, "Car" + std::to_string(i)));
        cars.back().root->AddComponent<HookCounter>();
    }
    // Two of them side by side, rubbing: collision stays every step.
    cars[1].root->transform().SetPosition(Vector3(-2.1f, kRideHeight, 0));
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            for (size_t c = 0; c < cars.size(); ++c) cars[c].Drive(1, 0, c == 0 ? 0.1f : -0.05f);
            RaycastHit hit;
            for (const Car& car : cars) Physics::Raycast(car.position(), car.root->transform().forward(), hit, 20.0f);
            w.physics.FixedStep(0.02f);
            w.physics.DeliverContacts();
        }
    };
    // Into the checkpoint, up to speed and rubbing: by now every pair exists and Bullet's solver pools have
    // grown to what this race needs.
    step(400);
    const uint64_t bulletBefore = PhysicsSubsystem::LibraryAllocations();
    testalloc::Scope scope;
    step(100);
    EXPECT_EQ(scope.allocations(), 0u);
    EXPECT_EQ(PhysicsSubsystem::LibraryAllocations() - bulletBefore, 0u);
    EXPECT_GT(cars[3].position().z, 40);
}

// Cars driving down a road of many pieces, through a row of gates and past parked cars: shape pairs are made
// and dropped every few steps (Bullet's bookkeeping for each new pair), and still nothing is allocated once the
// first stretch has been driven.
TEST(AllocationTest, PairsThatComeAndGoAllocateNothing) {
    World w;
    constexpr float kPiece = 20.0f;
    for (int i = 0; i < 40; ++i) GridGround(12, -20 + i * kPiece, kPiece, 4.0f);
    for (int i = 0; i < 50; ++i) {
        SceneObject& gate = CreateObject("Gate");
        gate.transform().SetPosition(Vector3(0, 1, 10 + 15.0f * i));
        auto& trigger = gate.AddComponent<BoxCollider>();
        trigger.SetSize(Vector3(20, 4, 1));
        trigger.SetIsTrigger(true);
    }
    // Two boxes a car, so car against car is a compound against a compound.
    auto twoPartCar = [](const Vector3& at, const std::string& name) {
        Car car = MakeCar(at, 0, name);
        SceneObject& cabin = CreateObject("Cabin", &car.root->transform());
        cabin.transform().SetLocalPosition(Vector3(0, 0.9f, -0.3f));
        cabin.AddComponent<BoxCollider>().SetSize(Vector3(1.6f, 0.5f, 2.0f));
        return car;
    };
    std::vector<Car> parked;
    for (int i = 0; i < 20; ++i) parked.push_back(twoPartCar(Vector3(2.15f, kRideHeight, 30 + 20.0f * i), "Parked"));
    std::vector<Car> cars;
    for (int i = 0; i < 3; ++i)
        cars.push_back(twoPartCar(Vector3(-6.0f * i, kRideHeight, 0), "Car" + std::to_string(i)));
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            for (size_t c = 0; c < cars.size(); ++c) cars[c].Drive(1.0f - 0.1f * static_cast<float>(c));
            for (Car& p : parked) p.Drive(0, 1);
            w.physics.FixedStep(0.02f);
            w.physics.DeliverContacts();
        }
    };
    step(400);
    const float zBefore = cars[0].position().z;
    const uint64_t bulletBefore = PhysicsSubsystem::LibraryAllocations();
    testalloc::Scope scope;
    step(150);
    EXPECT_EQ(scope.allocations(), 0u);
    EXPECT_EQ(PhysicsSubsystem::LibraryAllocations() - bulletBefore, 0u);
    // Far enough to have met new road pieces, gates and parked cars in the counted stretch.
    EXPECT_GT(cars[0].position().z - zBefore, 3 * kPiece);
}
