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
            for (const Car& car : cars)
                Physics::Raycast(car.position(), car.root->transform().forward(), hit, 20.0f);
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
