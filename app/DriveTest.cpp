#include "app/DriveTest.h"

#include <cmath>
#include <cstdio>

#include "app/EngineSetup.h"
#include "content/VehicleDesign.h"
#include "engine/audio/AudioListener.h"
#include "content/VehicleTemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/SkyPresets.h"
#include "game/vehicle/Car_Controller.h"
#include "game/vehicle/Skidmark.h"
#include "game/vehicle/SurfaceManager.h"

namespace app {
namespace {

using engine::Vector3;
using Trelvik::Car_Controller;

// The driver's script: from `at` seconds after the hold on the grid, these inputs.
struct Cue {
    double at;
    const char* what;
    float motor, brake, steer, handbrake;
};
constexpr Cue kScript[] = {
    {0.0, "full throttle", 1.0f, 0.0f, 0.0f, 0.0f},
    {7.0, "turn right", 0.7f, 0.0f, 0.45f, 0.0f},
    {10.0, "straight", 1.0f, 0.0f, 0.0f, 0.0f},
    {12.5, "handbrake slide", 0.0f, 0.0f, -1.0f, 1.0f},
    {14.0, "catch it", 0.0f, 0.0f, 0.3f, 0.0f},
    {15.0, "drive on", 0.8f, 0.0f, 0.0f, 0.0f},
    {18.0, "brake", 0.0f, 1.0f, 0.0f, 0.0f},
    {20.0, "let go", 0.0f, 0.0f, 0.0f, 0.0f},
    {22.0, "end", 0.0f, 0.0f, 0.0f, 0.0f},
};
// Indices of the cues the run is judged by.
constexpr int kSlide = 3, kBrake = 6, kLetGo = 7;
constexpr double kHold = Car_Controller::kUnfreezeDelay;

engine::SceneObject& BuildGround() {
    // Asphalt all over, so tyres that slip leave marks (the wheels lay them on surfaces with a material).
    static const auto asphalt = engine::PhysicMaterial::Make("Asphalt", 0.8f);
    engine::SceneObject& ground = engine::CreateObject("TestGround");
    ground.SetLayer(engine::LayerMask::NameToLayer("Ground"));
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.SetSize(Vector3(1200.0f, 1.0f, 1200.0f));
    box.SetCenter(Vector3(0, -0.5f, 150.0f));
    box.SetMaterial(asphalt);
    engine::MeshBuilder m;
    // A wide test pad of asphalt with painted lanes, grass beyond it.
    m.SetColor(engine::Color::FromHex(0x5f9a3c));
    m.AddPlane(Vector3(0, -0.02f, 150.0f), 1200.0f, 1200.0f, 40, 40);
    m.SetColor(engine::Color::FromHex(0x3a3b3f));
    m.AddPlane(Vector3(0, 0.0f, 150.0f), 400.0f, 560.0f, 20, 28);
    m.SetColor(engine::Color::FromHex(0xe8e8e8));
    for (float x : {-199.0f, -6.0f, 6.0f, 199.0f}) m.AddPlane(Vector3(x, 0.005f, 150.0f), 0.3f, 560.0f);
    for (int i = 0; i < 56; ++i) m.AddPlane(Vector3(0, 0.005f, -125.0f + 10.0f * i), 0.25f, 4.0f);
    ground.AddComponent<engine::MeshFilter>(m.Build("TestGround"));
    auto mat = engine::Material::Create("Standard");
    mat->flatShading = true;
    ground.AddComponent<engine::MeshRenderer>(mat);
    return ground;
}

void BuildTrackEffects() {
    engine::SceneObject& marks = engine::CreateObject("Skidmarks");
    marks.AddComponent<Trelvik::Skidmark>().skidmarksMaterial = content::VehicleTemplateBuilder::SkidmarkMaterial();
    engine::SceneObject& surfaces = engine::CreateObject("SurfaceManager");
    auto& manager = surfaces.AddComponent<Trelvik::SurfaceManager>();
    manager.terrainSurfaceTypes.push_back({"Asphalt", Trelvik::SurfaceType::OnRoad,
                                           content::VehicleTemplateBuilder::BuildTyreSmoke()});
}

// Sits above and behind the car, looking a little ahead of it.
void FollowCar(engine::Transform& camera, const engine::Transform& car) {
    const Vector3 flatForward = engine::Vec::Normalized(Vector3(car.forward().x, 0, car.forward().z));
    const Vector3 wanted = car.position() - flatForward * 7.5f + Vector3(0, 3.0f, 0);
    camera.SetPosition(engine::Vec::Lerp(camera.position(), wanted, 0.12f));
    camera.LookAt(car.position() + flatForward * 4.0f + Vector3(0, 0.8f, 0));
}

int CountSmoke(const engine::SceneObject& car) {
    int n = 0;
    for (const auto* ps : car.GetComponentsInChildren<engine::ParticleSystem>())
        if (ps->gameObject().parentObject() && ps->gameObject().parentObject()->GetComponent<engine::WheelCollider>())
            n += ps->particleCount();
    return n;
}

}  // namespace

int RunDriveTest(bool windowed, const char* screenshotPath) {
    engine::EngineConfig config;
    config.headless = !windowed;
    engine::Engine engine(config);
    InstallPlatform(engine);
    engine::PhysicsSubsystem::Install(engine);
    engine::Renderer& renderer = engine::RenderSubsystem::Install(engine);

    std::string error;
    const auto table = content::VehicleTable::LoadFile(content::VehicleTable::DefaultPath(), error);
    if (!table) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const content::VehicleDesign& design = table->players.front();
    engine::SceneObject& carTemplate = content::VehicleTemplateBuilder::Build(design, true, {.racerParts = false});

    engine::Scene& scene = engine.scene();
    scene.BeginBuild();
    BuildGround();
    BuildTrackEffects();
    engine::SceneObject& sun = engine::CreateObject("Sun");
    auto& light = sun.AddComponent<engine::Light>();
    engine::SkyPresets::Apply(engine::SkyKind::ClearNoon, &light);
    engine::SceneObject& cameraObject = engine::CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>().fieldOfView = 62.0f;
    cameraObject.AddComponent<engine::AudioListener>();
    cameraObject.transform().SetPosition(Vector3(0, 3.0f, -8.0f));
    engine::SceneObject& vehicle = engine::Instantiate(carTemplate);
    scene.EndBuild();
    auto& car = *vehicle.GetComponent<Car_Controller>();
    car.controllable = true;
    const auto* marks = engine::FindObjectOfType<Trelvik::Skidmark>();

    std::printf("Drive test: %s (%s, %s), top speed %.0f %s\n", design.name.c_str(), design.controller.rwd ? "RWD" : "FWD",
                design.kind == content::VehicleKind::Truck ? "truck" : "car", design.controller.topSpeed,
                design.controller.kph ? "km/h" : "mph");
    std::printf("%6s  %-16s %6s %4s %8s %8s %6s %6s\n", "time", "doing", "speed", "gear", "x", "z", "marks", "smoke");

    const char* unit = design.controller.kph ? "km/h" : "mph";
    float topReached = 0, speedBeforeBrake = 0, speedAfterBrake = 1e9f, worstTilt = 1;
    int mostSmoke = 0, marksAfterSlide = 0;
    size_t cue = 0;
    bool shotTaken = false;
    double nextPrint = 0;
    const double end = kHold + kScript[std::size(kScript) - 1].at;
    while (engine::Time::time() < end) {
        const double t = engine::Time::time() - kHold;
        while (t >= 0 && cue + 1 < std::size(kScript) && t >= kScript[cue + 1].at) ++cue;
        const Cue& c = kScript[cue];
        const bool holding = t < 0;
        car.motorInput = holding ? 0.0f : c.motor;
        car.brakeInput = holding ? 0.0f : c.brake;
        car.steerInput = holding ? 0.0f : c.steer;
        car.handbrakeInput = holding ? 0.0f : c.handbrake;
        if (windowed) engine.Frame(1.0 / 60.0); else engine.Step();
        FollowCar(cameraObject.transform(), vehicle.transform());

        topReached = std::max(topReached, car.currentSpeed);
        if (t < kScript[kBrake].at) speedBeforeBrake = car.currentSpeed;
        if (t >= kScript[kBrake].at && t < kScript[kLetGo].at) speedAfterBrake = std::min(speedAfterBrake, car.currentSpeed);
        if (t >= kScript[kSlide].at && t < kScript[kSlide + 1].at + 1.0) {
            mostSmoke = std::max(mostSmoke, CountSmoke(vehicle));
            marksAfterSlide = marks ? marks->markIndex : 0;
        }
        worstTilt = std::min(worstTilt, vehicle.transform().up().y);
        if (engine::Time::time() >= nextPrint) {
            nextPrint += 0.5;
            const Vector3 p = vehicle.transform().position();
            std::printf("%6.1f  %-16s %4.0f %-4s %2d %8.1f %8.1f %6d %6d\n", engine::Time::time(), holding ? "grid hold" : c.what,
                        car.currentSpeed, unit, car.currentGear, p.x, p.z, marks ? marks->markIndex : 0,
                        CountSmoke(vehicle));
        }
        // The picture is taken just after the slide: the marks behind the car and the smoke still in the air.
        if (!shotTaken && t >= kScript[kSlide + 1].at + 0.3) {
            shotTaken = true;
            if (screenshotPath && *screenshotPath && renderer.drawsFrames()) renderer.Screenshot(screenshotPath);
        }
        if (engine.quitRequested()) break;
    }

    std::printf("top %.0f %s, braked from %.0f down to %.0f, %d skid sections and up to %d smoke puffs by the end of the "
                "slide, least upright %.2f\n",
                topReached, unit, speedBeforeBrake, speedAfterBrake, marksAfterSlide, mostSmoke, worstTilt);
    const bool ok = topReached > 0.5f * design.controller.topSpeed && speedAfterBrake < 0.3f * speedBeforeBrake &&
                    marksAfterSlide > 0 && mostSmoke > 0 && worstTilt > 0.7f;
    std::printf("%s\n", ok ? "drive test passed" : "drive test FAILED");
    return ok ? 0 : 1;
}

}  // namespace app
