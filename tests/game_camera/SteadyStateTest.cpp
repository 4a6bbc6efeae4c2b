// A race in full swing allocates nothing in the player's controls and the cameras: the keyboard held down, the
// chase camera looking round over the ground and the cinematic camera switching points, for two seconds.
#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "CameraFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "game/control/PlayerControl.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/CinematicCamera.h"
#include "game/vehicle/Car_Controller.h"

namespace cameratest {
namespace {

TEST_F(CameraFixture, DrivingAndFilmingAllocateNothing) {
    engine::PhysicsSubsystem::Install(engine);
    engine.scene().BeginBuild();
    input = &engine::CreateObject("InputManager").AddComponent<Trelvik::InputManager>();
    car = &PlayerCar({"Bonnet", "Cockpit", "Roof"});
    body->SetIsKinematic(true);
    car->AddComponent<Trelvik::Car_Controller>();
    car->AddComponent<Trelvik::PlayerControl>().inputType = Trelvik::PlayerControl::InputTypes::Desktop;
    PlayerCamera& chase = ChaseCamera();
    SceneObject& ground = engine::CreateObject("Ground");
    ground.SetLayer(engine::LayerMask::NameToLayer("Ground"));
    ground.transform().SetPosition(Vector3(0, -0.5f, 0));
    ground.AddComponent<engine::BoxCollider>().SetSize(Vector3(400, 1, 400));
    SceneObject& points = engine::CreateObject("CameraPoints");
    for (int i = 0; i < 6; ++i)
        engine::CreateObject("Point" + std::to_string(i), &points.transform())
            .transform()
            .SetPosition(Vector3(0, 3, -40.0f + 20.0f * static_cast<float>(i)));
    SceneObject& film = engine::CreateObject("CinematicCamera");
    film.AddComponent<engine::Camera>();
    film.AddComponent<Trelvik::CinematicCamera>().CameraPositionsParent = points.transform();
    Trelvik::CameraManager& cameras = engine::CreateObject("CameraManager").AddComponent<Trelvik::CameraManager>();
    cameras.playerCamera = chase.GetComponent<engine::Camera>();
    cameras.cinematicCamera = film.GetComponent<engine::Camera>();
    engine.scene().EndBuild();

    script.HoldKey(engine::Key::UpArrow);
    script.HoldKey(engine::Key::LeftArrow);
    script.HoldKey(engine::Key::LeftShift);
    script.HoldKey(engine::Key::Q);
    body->SetVelocity(Vector3(0, 0, 15));
    engine.RunFrames(30);
    chase.SwitchCameras();
    // The listener has sat on each camera once: moving it back and forth later reuses what that took.
    cameras.ActivateCinematicCamera();
    cameras.ActivatePlayerCamera();
    engine.RunFrames(30);

    testalloc::Scope counted;
    for (int frame = 0; frame < 120; ++frame) {
        car->transform().SetPosition(Vector3(0, 0, -40.0f + 0.7f * static_cast<float>(frame)));
        if (frame % 40 == 0) chase.SwitchCameras();
        if (frame == 60) cameras.ActivateCinematicCamera();
        if (frame == 90) cameras.SwicthBetweenReplayCameras();
        engine.RunFrames(1);
    }
    const uint64_t made = counted.allocations();
    EXPECT_EQ(made, 0u);
}

}  // namespace
}  // namespace cameratest
