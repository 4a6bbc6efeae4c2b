#include "app/DriveTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

#include "app/EngineSetup.h"
#include "content/TrackBuilder.h"
#include "content/TrackDesign.h"
#include "content/TrackLayout.h"
#include "content/VehicleDesign.h"
#include "content/VehicleTemplateBuilder.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioBackend.h"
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
#include "game/race/WaypointCircuit.h"
#include "game/vehicle/Car_Controller.h"
#include "game/vehicle/Skidmark.h"
#include "game/vehicle/SurfaceManager.h"

namespace app {
namespace {

using engine::Vector3;
using Trelvik::Car_Controller;

// What the scripted driver does this frame; the run is judged by the slide and the braking.
enum class Act { Drive, Slide, Brake, End };
struct Inputs {
    const char* what;
    Act act;
    float motor, brake, steer, handbrake;
};

// On the pad: inputs by time since the hold on the grid ended.
class PadDriver {
public:
    Inputs At(double t) {
        while (cue_ + 1 < std::size(kCues) && t >= kCues[cue_ + 1].at) ++cue_;
        return kCues[cue_].inputs;
    }

private:
    struct Cue {
        double at;
        Inputs inputs;
    };
    static constexpr Cue kCues[] = {
        {0.0, {"full throttle", Act::Drive, 1.0f, 0.0f, 0.0f, 0.0f}},
        {7.0, {"turn right", Act::Drive, 0.7f, 0.0f, 0.45f, 0.0f}},
        {10.0, {"straight", Act::Drive, 1.0f, 0.0f, 0.0f, 0.0f}},
        {12.5, {"handbrake slide", Act::Slide, 0.0f, 0.0f, -1.0f, 1.0f}},
        {14.0, {"catch it", Act::Drive, 0.0f, 0.0f, 0.3f, 0.0f}},
        {15.0, {"drive on", Act::Drive, 0.8f, 0.0f, 0.0f, 0.0f}},
        {18.0, {"brake", Act::Brake, 0.0f, 1.0f, 0.0f, 0.0f}},
        {20.0, {"let go", Act::Drive, 0.0f, 0.0f, 0.0f, 0.0f}},
        {22.0, {"end", Act::End, 0.0f, 0.0f, 0.0f, 0.0f}},
    };
    size_t cue_ = 0;
};

// On a track: steers along the route, lifting for the corners ahead, and saves the slide and the braking for a
// straight with some speed on. Each part has a time limit, so a car that got stuck still comes to an end.
class TrackDriver {
public:
    TrackDriver(Trelvik::WaypointCircuit& route, const Car_Controller& car) : route_(route), car_(car) {}

    Inputs At(double t, const engine::Transform& body) {
        const float speed = car_.currentSpeed / car_.SpeedFactor();  // m/s
        const float steer = Follow(body, speed);
        const float turn = TurnAhead(speed);
        // The more the road ahead turns, the slower: flat out on the straights, about 40 km/h in a hairpin.
        const float safe = std::max(11.0f, 55.0f - 0.35f * turn);
        const bool straight = turn < kStraightTurn;
        const double inPart = t - partStart_;
        switch (part_) {
            case Part::Accelerate:
                if ((t >= 8.0 && straight && car_.currentSpeed >= 0.35f * car_.topSpeed) || inPart >= 20.0) {
                    Next(t);
                    slideSide_ = RightOfRoute(body) ? -1.0f : 1.0f;  // towards the middle of the road
                }
                break;
            case Part::Slide:
                if (inPart >= 1.2) Next(t);
                break;
            case Part::Catch:
                if (inPart >= 1.0) Next(t);
                break;
            case Part::DriveOn:
                if ((inPart >= 2.0 && straight && car_.currentSpeed >= 0.3f * car_.topSpeed) || inPart >= 10.0) Next(t);
                break;
            case Part::Brake:
                if (inPart >= 2.0) Next(t);
                break;
            case Part::LetGo:
                if (inPart >= 2.0) Next(t);
                break;
            case Part::End:
                break;
        }
        // Held below the speed the corners ahead allow: off the throttle above it, on the brakes well above it.
        const float motor = speed < safe ? 1.0f : 0.0f;
        const float brake = speed > safe + 4.0f ? 1.0f : 0.0f;
        // Nose against a barrier: back out, steering the other way, then go on.
        const bool driving = part_ == Part::Accelerate || part_ == Part::DriveOn;
        stuckFor_ = driving && speed < 0.5f && t >= reverseUntil_ ? stuckFor_ + engine::Time::deltaTime() : 0.0f;
        if (stuckFor_ > 1.0f) {
            reverseUntil_ = t + 1.5;
            stuckFor_ = 0.0f;
        }
        if (driving && t < reverseUntil_) return {"back out", Act::Drive, 0.0f, 1.0f, -steer, 0.0f};
        switch (part_) {
            case Part::Accelerate:
                return {"full throttle", Act::Drive, motor, brake, steer, 0.0f};
            // Rear wheels locked, still steering for the road so the slide stays on it.
            case Part::Slide: {
                // A flick of the wheel to swing the tail out, then steering for the road again.
                const float flick = t - partStart_ < kFlickTime ? slideSide_ : 0.0f;
                return {"handbrake slide", Act::Slide, 0.0f, 0.0f, std::clamp(steer + flick, -1.0f, 1.0f), 1.0f};
            }
            case Part::Catch:
                return {"catch it", Act::Drive, 0.0f, 0.0f, steer, 0.0f};
            case Part::DriveOn:
                return {"drive on", Act::Drive, 0.8f * motor, brake, steer, 0.0f};
            case Part::Brake:
                return {"brake", Act::Brake, 0.0f, 1.0f, steer, 0.0f};
            case Part::LetGo:
                return {"let go", Act::Drive, 0.0f, 0.0f, steer, 0.0f};
            case Part::End:
                break;
        }
        return {"end", Act::End, 0.0f, 0.0f, 0.0f, 0.0f};
    }

private:
    enum class Part { Accelerate, Slide, Catch, DriveOn, Brake, LetGo, End };
    static constexpr double kFlickTime = 0.35;
    static constexpr float kStraightTurn = 20.0f;  // degrees the road ahead turns at most on a straight

    void Next(double t) {
        part_ = static_cast<Part>(static_cast<int>(part_) + 1);
        partStart_ = t;
    }

    // Moves the passed distance up to the car and aims a little ahead of it, further ahead the faster it goes.
    float Follow(const engine::Transform& body, float speed) {
        for (int k = 0; k < 200; ++k) {
            const Trelvik::RoutePoint p = route_.GetRoutePoint(passed_);
            if (engine::Vec::Dot(body.position() - p.position, p.direction) <= 0.0f) break;
            passed_ += 1.0f;
        }
        Vector3 toTarget = route_.GetRoutePosition(passed_ + 8.0f + 0.6f * speed) - body.position();
        Vector3 forward = body.forward();
        toTarget.y = forward.y = 0.0f;
        const float angle = engine::Vec::SignedAngle(forward, toTarget, engine::Vec::Up());
        return std::clamp(angle / std::max(car_.maxSteerAngle, 1.0f), -1.0f, 1.0f);
    }

    bool RightOfRoute(const engine::Transform& body) {
        const Trelvik::RoutePoint p = route_.GetRoutePoint(passed_);
        return engine::Vec::Dot(engine::Vec::Cross(p.direction, body.position() - p.position), engine::Vec::Up()) <
               0.0f;
    }

    // How far (degrees) the route turns over the distance the car needs to slow down.
    float TurnAhead(float speed) {
        const Vector3 here = route_.GetRoutePoint(passed_).direction;
        float turn = 0.0f;
        const float reach = 20.0f + 2.5f * speed;
        for (float d = 5.0f; d <= reach; d += 5.0f)
            turn = std::max(turn, engine::Vec::Angle(here, route_.GetRoutePoint(passed_ + d).direction));
        return turn;
    }

    Trelvik::WaypointCircuit& route_;
    const Car_Controller& car_;
    float passed_ = 0.0f;
    Part part_ = Part::Accelerate;
    double partStart_ = 0.0;
    float stuckFor_ = 0.0f;
    float slideSide_ = 1.0f;
    double reverseUntil_ = 0.0;
};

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
    manager.terrainSurfaceTypes.push_back(
        {"Asphalt", Trelvik::SurfaceType::OnRoad, content::VehicleTemplateBuilder::BuildTyreSmoke()});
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

bool EngineNotePlaying(const Car_Controller& car) {
    const engine::AudioSource* source = car.engineAudioSource.get();
    return source && source->isPlaying();
}

const char* AudioBackendName() {
    engine::AudioSubsystem* audio = engine::AudioSubsystem::Current();
    if (!audio) return "no";
    return dynamic_cast<engine::NullAudioBackend*>(&audio->backend()) ? "null" : "OpenAL";
}

// An exit status when the run stops before it starts; empty when it goes on.
using Exit = std::optional<int>;

Exit CheckTrack(const std::string& track) {
    if (track.empty()) return {};
    const std::vector<std::string> tracks = content::TrackDesign::ShippedTracks();
    if (std::find(tracks.begin(), tracks.end(), track) != tracks.end()) return {};
    std::string names;
    for (const std::string& n : tracks) names += (names.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "brontal-race: there is no track \"%s\"; the tracks are: %s\n", track.c_str(), names.c_str());
    return 2;
}

// The scene of the run: the pad (or the track), the sun, the chase camera and the car.
struct DriveScene {
    engine::SceneObject* vehicle = nullptr;
    engine::Transform* camera = nullptr;
    Trelvik::WaypointCircuit* route = nullptr;  // on a track
};

Exit BuildDriveScene(engine::Engine& engine, const engine::SceneObject& carTemplate, const std::string& track,
                     DriveScene& out) {
    engine::Scene& scene = engine.scene();
    scene.BeginBuild();
    content::TrackLayout layout;
    int sky = 0;
    if (track.empty()) {
        BuildGround();
        BuildTrackEffects();
    } else {
        try {
            // The track brings its own skid marks and surfaces.
            layout = content::TrackBuilder::Build(content::TrackDesign::Load(track), scene, nullptr, true);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        sky = layout.skyBox;
    }
    engine::SceneObject& sun = engine::CreateObject("Sun");
    auto& light = sun.AddComponent<engine::Light>();
    engine::SkyPresets::Apply(content::SkyKindOf(sky), &light);
    engine::SceneObject& cameraObject = engine::CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>().fieldOfView = 62.0f;
    cameraObject.AddComponent<engine::AudioListener>();
    cameraObject.transform().SetPosition(Vector3(0, 3.0f, -8.0f));
    out.camera = &cameraObject.transform();
    // On a track the car starts from the pole slot.
    const engine::Transform* pole = layout.SpawnPointObj && layout.SpawnPointObj->transform().childCount() > 0
                                        ? layout.SpawnPointObj->transform().GetChild(0)
                                        : nullptr;
    out.vehicle = pole ? &engine::Instantiate(carTemplate, pole->position(), pole->rotation())
                       : &engine::Instantiate(carTemplate);
    scene.EndBuild();
    out.route = layout.mPathContainer ? layout.mPathContainer->GetComponent<Trelvik::WaypointCircuit>() : nullptr;
    if (!track.empty() && !out.route) {
        std::fprintf(stderr, "brontal-race: the track \"%s\" has no route to drive along\n", track.c_str());
        return 1;
    }
    return {};
}

void PrintHeader(const content::VehicleDesign& design, const std::string& track) {
    std::printf("Drive test%s%s: %s (%s, %s), top speed %.0f %s, %s audio\n", track.empty() ? "" : " on ",
                track.c_str(), design.name.c_str(), design.controller.rwd ? "RWD" : "FWD",
                design.kind == content::VehicleKind::Truck ? "truck" : "car", design.controller.topSpeed,
                design.controller.kph ? "km/h" : "mph", AudioBackendName());
    std::printf("%6s  %-16s %6s %4s %5s %8s %8s %6s %6s %6s\n", "time", "doing", "speed", "gear", "steer", "x", "z",
                "marks", "smoke", "engine");
}

// One scripted run, frame by frame, and what it saw: the top speed, the braking, the slide's marks and smoke, how
// far the car leaned and whether the engine note played throughout.
class DriveRun {
public:
    DriveRun(engine::Engine& engine, engine::Renderer& renderer, const DriveScene& scene, const char* unit)
        : engine_(engine),
          renderer_(renderer),
          vehicle_(*scene.vehicle),
          camera_(*scene.camera),
          car_(*vehicle_.GetComponent<Car_Controller>()),
          marks_(engine::FindObjectOfType<Trelvik::Skidmark>()),
          unit_(unit) {
        car_.controllable = true;
        if (scene.route) trackDriver_.emplace(*scene.route, car_);
    }

    void Run(bool windowed, const char* screenshotPath) {
        // Longer than any script runs: a car that never gets through its parts is judged as it stands.
        const double limit = kHold + 60.0;
        while (engine::Time::time() < limit) {
            const double t = engine::Time::time() - kHold;
            const Inputs in = InputsAt(t);
            if (in.act == Act::End) break;
            car_.motorInput = in.motor;
            car_.brakeInput = in.brake;
            car_.steerInput = in.steer;
            car_.handbrakeInput = in.handbrake;
            if (windowed)
                engine_.Frame(1.0 / 60.0);
            else
                engine_.Step();
            FollowCar(camera_, vehicle_.transform());
            Record(in, t);
            PrintRow(in);
            // The picture is taken just after the slide: the marks behind the car and the smoke still in the air.
            if (!shotTaken_ && slid_ && in.act != Act::Slide && t >= slideEnded_ + 0.3) {
                shotTaken_ = true;
                if (screenshotPath && *screenshotPath && renderer_.drawsFrames()) renderer_.Screenshot(screenshotPath);
            }
            if (engine_.quitRequested()) break;
        }
    }

    // Prints what the run saw; true when the car behaved. A track's corners keep the car below the top speed the
    // pad allows.
    bool Judge(const content::VehicleDesign& design, bool onTrack) const {
        std::printf(
            "top %.0f %s, braked from %.0f down to %.0f, %d skid sections and up to %d smoke puffs by the end of the "
            "slide, least upright %.2f, engine note playing in %d of %d frames\n",
            topReached_, unit_, speedBeforeBrake_, speedAfterBrake_, marksAfterSlide_, mostSmoke_, worstTilt_,
            engineFrames_, frames_);
        const float wantedTop = (onTrack ? 0.3f : 0.5f) * design.controller.topSpeed;
        const bool ok = topReached_ > wantedTop && braked_ && speedAfterBrake_ < 0.3f * speedBeforeBrake_ &&
                        marksAfterSlide_ > 0 && mostSmoke_ > 0 && worstTilt_ > 0.7f && engineFrames_ == frames_;
        std::printf("%s\n", ok ? "drive test passed" : "drive test FAILED");
        return ok;
    }

private:
    Inputs InputsAt(double t) {
        if (t < 0) return {"grid hold", Act::Drive, 0.0f, 0.0f, 0.0f, 0.0f};
        return trackDriver_ ? trackDriver_->At(t, vehicle_.transform()) : padDriver_.At(t);
    }

    void Record(const Inputs& in, double t) {
        ++frames_;
        if (EngineNotePlaying(car_)) ++engineFrames_;
        topReached_ = std::max(topReached_, car_.currentSpeed);
        if (in.act == Act::Brake) {
            braked_ = true;
            speedAfterBrake_ = std::min(speedAfterBrake_, car_.currentSpeed);
        } else if (!braked_) {
            speedBeforeBrake_ = car_.currentSpeed;
        }
        if (in.act == Act::Slide) {
            slid_ = true;
            slideEnded_ = t;
        }
        // Smoke and marks of the slide, and of the second after it while the car settles.
        if (slid_ && t <= slideEnded_ + 1.0) {
            mostSmoke_ = std::max(mostSmoke_, CountSmoke(vehicle_));
            marksAfterSlide_ = marks_ ? marks_->markIndex : 0;
        }
        worstTilt_ = std::min(worstTilt_, vehicle_.transform().up().y);
    }

    // Every half second of game time.
    void PrintRow(const Inputs& in) {
        if (engine::Time::time() < nextPrint_) return;
        nextPrint_ += 0.5;
        const Vector3 p = vehicle_.transform().position();
        const engine::AudioSource* note = car_.engineAudioSource.get();
        std::printf("%6.1f  %-16s %4.0f %-4s %2d %5.2f %8.1f %8.1f %6d %6d %6.2f\n", engine::Time::time(), in.what,
                    car_.currentSpeed, unit_, car_.currentGear, car_.steerInput, p.x, p.z,
                    marks_ ? marks_->markIndex : 0, CountSmoke(vehicle_),
                    EngineNotePlaying(car_) && note ? note->pitch : 0.0f);
    }

    engine::Engine& engine_;
    engine::Renderer& renderer_;
    engine::SceneObject& vehicle_;
    engine::Transform& camera_;
    Car_Controller& car_;
    const Trelvik::Skidmark* marks_;
    const char* unit_;
    std::optional<TrackDriver> trackDriver_;
    PadDriver padDriver_;
    float topReached_ = 0, speedBeforeBrake_ = 0, speedAfterBrake_ = 1e9f, worstTilt_ = 1;
    int mostSmoke_ = 0, marksAfterSlide_ = 0, engineFrames_ = 0, frames_ = 0;
    bool slid_ = false, braked_ = false, shotTaken_ = false;
    double slideEnded_ = -1.0, nextPrint_ = 0;
};

}  // namespace

int RunDriveTest(bool windowed, const char* screenshotPath, const std::string& track) {
    if (const Exit bad = CheckTrack(track)) return *bad;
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
    DriveScene scene;
    if (const Exit bad = BuildDriveScene(engine, carTemplate, track, scene)) return *bad;

    PrintHeader(design, track);
    DriveRun run(engine, renderer, scene, design.controller.kph ? "km/h" : "mph");
    run.Run(windowed, screenshotPath);
    return run.Judge(design, !track.empty()) ? 0 : 1;
}

}  // namespace app
