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

// A crate sliding from one ground mesh onto another of wide triangles touches new ones all the way: the seam
// data of each is made on its first touch without allocating. A patch of tiny triangles off to the side (a road's
// fine mesh beside the terrain's coarse one) makes the second mesh's columns small, so each wide triangle's
// neighbours are met in hundreds of columns. The crate settles on the first mesh, so Bullet's pools have grown
// before the count starts.
TEST(AllocationTest, FirstTouchOfEachTriangleAllocatesNothing) {
    World w;
    GridGround(20, -40, 30);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    auto quads = [&](Vector3 origin, float cell, int nx, int nz) {
        const int first = static_cast<int>(vertices.size());
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i <= nx; ++i) vertices.push_back(origin + Vector3(i * cell, 0, j * cell));
        for (int j = 0; j < nz; ++j)
            for (int i = 0; i < nx; ++i) {
                const int a = first + j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
    };
    quads(Vector3(-20, 0, -10), 20.0f, 2, 20);
    quads(Vector3(60, 0, -40), 0.05f, 100, 100);
    SceneObject& wide = CreateObject("Wide");
    wide.SetLayer(Layer("Ground"));
    wide.AddComponent<MeshCollider>().SetTriangles(std::move(vertices), std::move(indices));
    SceneObject& crate = CreateObject("Crate");
    crate.transform().SetPosition(Vector3(3, 0.5f, -35));
    crate.AddComponent<BoxCollider>().SetSize(Vector3(1, 1, 1));
    RigidBody& body = crate.AddComponent<RigidBody>();
    w.Steps(2);
    body.SetVelocity(Vector3(0, 0, 30));
    w.Steps(20);
    ASSERT_LT(body.position().z, -10.0f);  // still on the first mesh
    const uint64_t bulletBefore = PhysicsSubsystem::LibraryAllocations();
    testalloc::Scope scope;
    w.Steps(200);
    EXPECT_EQ(scope.allocations(), 0u);
    EXPECT_EQ(PhysicsSubsystem::LibraryAllocations() - bulletBefore, 0u);
    EXPECT_GT(body.position().z, 30.0f);  // over two rows of the wide triangles at least
}
