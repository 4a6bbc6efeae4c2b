// Steady-state driving allocates nothing: a sliding car with smoke, skid marks and its sounds, stepped for two
// seconds, and every vehicle hook in that time counted for heap allocations.
#include <gtest/gtest.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "TestCar.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/Skidmark.h"
#include "game/vehicle/SurfaceManager.h"

using namespace engine;
using namespace vehicletest;

namespace {

// The car's hooks are called by hand inside a counting scope while engine.Step() runs outside it,
// so the sum holds what the hooks and the skid-mark calls allocate, not what the engine's own step
// does. One warm-up run is thrown away; the second must add exactly zero.
TEST(SteadyStateTest, DrivingAndSlidingAllocateNothing) {
    Log::SetStderrEnabled(false);
    Engine engine;
    AudioSubsystem::InstallNull(engine);
    PhysicsSubsystem::Install(engine);
    Ground(2000.0f, PhysicMaterial::Make("Asphalt"));
    auto& marks = CreateObject("Skidmarks").AddComponent<Trelvik::Skidmark>();
    auto& surfaces = CreateObject("Surfaces").AddComponent<Trelvik::SurfaceManager>();
    SceneObject& smoke = engine.templates().CreateObject("TyreSmoke");
    smoke.AddComponent<ParticleSystem>();
    // Carries the same name as the physic material given to the ground above; keep the two strings
    // equal when changing either.
    surfaces.terrainSurfaceTypes.push_back({"Asphalt", Trelvik::SurfaceType::OnRoad, smoke});
    SceneObject& flames = engine.templates().CreateObject("Flames");
    TestCar t = BuildCar(Vector3(0.0f), [&](Trelvik::Car_Controller& c) {
        c.enableNitro = true;
        c.enableSlipstream = true;
        c.engineSound = ClipLibrary::Get("engine");
        c.nitroSound = ClipLibrary::Get("nitro");
    });
    t.car->engineAudioSource = CreateObject("EngineSound", &t.root->transform()).AddComponent<AudioSource>();
    t.car->nitroAudioSource = CreateObject("NitroSound", &t.root->transform()).AddComponent<AudioSource>();
    SceneObject& group = CreateObject("Nitro", &t.root->transform());
    CreateObject("Flame", &group.transform()).AddComponent<ParticleSystem>();
    t.car->nitroGroup = group;
    t.car->brakelightGroup = CreateObject("BrakeLights", &t.root->transform());
    t.car->steeringWheel = CreateObject("SteeringWheel", &t.root->transform()).transform();
    for (Trelvik::Wheels* w : t.wheelFx) w->gameObject().AddComponent<AudioSource>().clip = ClipLibrary::Get("skid");
    (void)flames;
    RunSteps(engine, 30);
    t.car->Unfreeze();
    t.car->controllable = true;

    // Drive, burn nitro and slide round with the handbrake: every effect running.
    uint64_t allocations = 0;
    auto drive = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            t.car->motorInput = 1.0f;
            // Integer division turns the frame number into phases: steering swaps sides every 30
            // frames, the handbrake is on for frames 45 to 89, and the foot brake for frames 140
            // to 209.
            t.car->steerInput = (i / 30) % 2 ? 0.8f : -0.8f;
            t.car->handbrakeInput = (i / 45) % 2 ? 1.0f : 0.0f;
            t.car->brakeInput = (i / 70) % 3 == 2 ? 0.6f : 0.0f;
            t.car->usingNitro = true;
            // Refilled every frame, so burning nitro cannot empty it partway through a run.
            t.car->nitroCapacity = 1.0f;
            testalloc::Scope counted;
            t.car->FixedUpdate();
            t.car->Update();
            for (Trelvik::Wheels* w : t.wheelFx) w->Update();
            // A last index of -1 starts a new strip, so each call adds a section and LateUpdate
            // has a changed mesh to upload.
            marks.AddSkidMark(Vector3(0, 0, 2.0f * static_cast<float>(i)), Vector3(0, 1, 0), 0.5f, -1);
            marks.LateUpdate();
            // Read before engine.Step(), while the scope has seen only the calls above.
            allocations += counted.allocations();
            engine.Step();
        }
    };
    drive(240);  // warm up: arrays and pools reach their working sizes
    // The lambda adds to this variable by reference, so the warm-up's total must be cleared before
    // the measured run.
    allocations = 0;
    drive(120);
    EXPECT_EQ(allocations, 0u);
    // Shows that marks really were laid; a ring left idle could also give zero allocations.
    EXPECT_GT(marks.markIndex, 0);
}

}  // namespace
