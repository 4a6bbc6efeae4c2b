#include "content/VehicleTemplateBuilder.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "content/MinimapBuilder.h"
#include "content/VehicleBodyMesh.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/control/OpponentControl.h"
#include "game/control/OpponentManager.h"
#include "game/control/PlayerControl.h"
#include "game/control/PlayerManager.h"
#include "game/presentation/ChaseCameraOffsets.h"
#include "game/presentation/ChildCameraPosition.h"
#include "game/presentation/WaypointArrow.h"
#include "game/race/ProgressTracker.h"
#include "game/race/Statistics.h"
#include "game/vehicle/Car_Controller.h"
#include "game/vehicle/Wheels.h"

namespace content {

using engine::Color;
using engine::MeshBuilder;
using engine::SceneObject;
using engine::Vector3;
using Trelvik::Car_Controller;

namespace {

constexpr float kGravity = 9.81f;
const Color kTyre = Color::FromHex(0x1c1c1e);
const Color kRim = Color::FromHex(0xa7acb2);
const Color kSpoke = Color::FromHex(0x5a5e63);
const Color kBrakeGlow = Color(1.0f, 0.12f, 0.08f);

// Meshes come in two submeshes: the painted parts (vertex colours are shades of white, so the paint is the
// material's colour and the garage can repaint a vehicle through it) and the rest, coloured by their vertices.
constexpr int kPainted = VehicleBodyMesh::kPainted, kPlain = VehicleBodyMesh::kPlain;

std::shared_ptr<engine::Material> FlatMaterial(const std::string& name, const Color& color) {
    auto mat = engine::Material::Create("Standard", color);
    mat->name = name;
    mat->flatShading = true;
    return mat;
}

// Tyres, glass, lamps and trim pieces that never change colour: one material for every vehicle.
std::shared_ptr<engine::Material> PlainMaterial() {
    static std::shared_ptr<engine::Material> m = FlatMaterial("VehiclePlain", Color::White());
    return m;
}

std::shared_ptr<engine::Material> BrakeLightMaterial() {
    static std::shared_ptr<engine::Material> m = [] {
        auto mat = engine::Material::Create("Standard", kBrakeGlow);
        mat->name = "BrakeLight";
        mat->useVertexColors = false;
        mat->emission = Color(0.9f, 0.08f, 0.05f);
        return mat;
    }();
    return m;
}

std::shared_ptr<engine::Material> FlameMaterial() {
    static std::shared_ptr<engine::Material> m = [] {
        auto mat = engine::Material::Create("Particles/Additive");
        mat->name = "NitroFlame";
        mat->mainTexture = engine::Texture::SoftDot(64);  // a round glow, not a square
        return mat;
    }();
    return m;
}

// A part goes into its vehicle's scene: the template store, or a scene that shows the vehicle as it is.
SceneObject& Child(SceneObject& parent, const std::string& name, const Vector3& localPosition = Vector3(0.0f)) {
    engine::Scene* scene = parent.scene();
    SceneObject& o = (scene ? *scene : engine::Engine::Current().templates()).CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(localPosition);
    return o;
}

void Show(SceneObject& o, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>(std::move(material));
}

// Painted parts in `paint`, the rest plain.
void ShowPainted(SceneObject& o, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> paint) {
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    auto& renderer = o.AddComponent<engine::MeshRenderer>(std::move(paint));
    renderer.sharedMaterials.push_back(PlainMaterial());
}

engine::BoxCollider& Box(SceneObject& o, const Vector3& center, const Vector3& size) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetCenter(center);
    box.SetSize(size);
    return box;
}

// Heights of the body parts above the road.
struct Layout {
    const VehicleDesign& d;
    float bodyTop() const { return d.body.groundClearance + d.body.height; }
    float halfLength() const { return d.body.length * 0.5f; }
    float cabinWidth() const { return d.body.width * 0.84f; }
    float cabinBack() const { return d.body.cabinOffset - d.body.cabinLength * 0.5f; }
    float cabinFront() const { return d.body.cabinOffset + d.body.cabinLength * 0.5f; }
    // The wheels rest where the springs carry a quarter of the weight.
    float restCompression() const {
        const float sag = d.mass * kGravity * 0.25f / Car_Controller::kWheelSpring;
        return std::min(d.wheels.suspensionDistance, d.wheels.targetPosition * d.wheels.suspensionDistance + sag);
    }
    float wheelTopOfTravel() const { return d.wheels.radius + d.wheels.suspensionDistance - restCompression(); }
    float tailLampY() const { return VehicleBodyMesh::TailLampY(d); }
};

// A black tyre with a spoke cross (plain) round a rim (submesh 0, in the rim material), axle along x, so the
// spin shows.
std::shared_ptr<engine::Mesh> WheelMesh(const WheelDesign& w, const std::string& name) {
    MeshBuilder m;
    m.SetTransform(glm::rotate(engine::Matrix4(1.0f), glm::radians(90.0f), Vector3(0, 0, 1)));
    m.SetSubmesh(kPainted);
    m.SetColor(Color::White());
    m.AddCylinder({0, 0, 0}, w.radius * 0.62f, w.width + 0.02f, 10);
    m.SetSubmesh(kPlain);
    m.SetColor(kTyre);
    m.AddCylinder({0, 0, 0}, w.radius, w.width, 16);
    m.ResetTransform();
    m.SetColor(kSpoke);
    const float across = w.width + 0.04f;
    m.AddBox({0, 0, 0}, {across, 0.07f, w.radius * 1.15f});
    m.AddBox({0, 0, 0}, {across, w.radius * 1.15f, 0.07f});
    return m.Build(name);
}

std::shared_ptr<engine::Mesh> SteeringWheelMesh() {
    MeshBuilder m;
    m.SetTransform(glm::rotate(engine::Matrix4(1.0f), glm::radians(90.0f), Vector3(1, 0, 0)));
    m.SetColor(Color::FromHex(0x202020));
    m.AddCylinder({0, 0, 0}, 0.18f, 0.03f, 16);
    m.ResetTransform();
    m.SetColor(Color::FromHex(0x4a4a4a));
    m.AddBox({0, 0, -0.02f}, {0.3f, 0.04f, 0.02f});
    return m.Build("SteeringWheel");
}

// A pole with a red pennant, standing on the roof; the pennant flies back and out to the side, so it shows from
// behind the car too.
std::shared_ptr<engine::Mesh> CarriedFlagMesh() {
    MeshBuilder m;
    m.SetColor(Color::FromHex(0xf2f2f2));
    m.AddCylinder({0, 0.6f, 0}, 0.04f, 1.2f, 6);
    m.SetColor(Color::FromHex(0xe02a1b));
    m.SetTransform(glm::rotate(engine::Matrix4(1.0f), glm::radians(-50.0f), Vector3(0, 1, 0)));
    m.AddBox({0, 0.92f, -0.42f}, {0.03f, 0.52f, 0.8f});
    return m.Build("CarriedFlag");
}

std::shared_ptr<engine::Mesh> BrakeLightMesh(const Layout& l) {
    MeshBuilder m;
    const float lampX = l.d.body.width * 0.5f - 0.26f;
    for (float side : {-1.0f, 1.0f})
        m.AddBox({side * lampX, l.tailLampY(), -l.halfLength() - 0.02f}, {0.32f, 0.13f, 0.03f});
    return m.Build("BrakeLights");
}

// A nitro flame out of an exhaust pipe: a blue outer flame round a short white-hot core, both soft additive
// spots that live a tenth of a second and travel with the car (local space), so at any speed the flame is a
// tongue on the pipe and not a trail. The controller emits one spot of each per frame while the nitro burns; the
// pools are sized for that and allocated once.
void AddFlame(SceneObject& group, const std::string& name, const Vector3& position) {
    struct Layer {
        const char* suffix;
        engine::MinMax lifetime, speed, size;
        Color from, to, end;
        int pool;
    };
    const Layer layers[] = {
        {"",
         {0.1f, 0.16f},
         {5.5f, 8.0f},
         {0.26f, 0.34f},
         Color(0.3f, 0.5f, 1.0f, 0.8f),
         Color(0.45f, 0.65f, 1.0f, 0.8f),
         Color(0.25f, 0.35f, 1.0f, 0.0f),
         24},
        {"Core",
         {0.06f, 0.09f},
         {4.0f, 5.0f},
         {0.14f, 0.18f},
         Color(0.9f, 0.95f, 1.0f, 1.0f),
         Color(0.8f, 0.9f, 1.0f, 1.0f),
         Color(0.5f, 0.7f, 1.0f, 0.0f),
         12},
    };
    for (const Layer& layer : layers) {
        SceneObject& flame = Child(group, name + layer.suffix, position);
        flame.transform().SetLocalRotation(engine::Quat::Euler(0.0f, 180.0f, 0.0f));  // blows out backwards
        auto& ps = flame.AddComponent<engine::ParticleSystem>();
        ps.emissionEnabled = false;
        ps.simulationSpace = engine::ParticleSimulationSpace::Local;
        ps.maxParticles = layer.pool;
        ps.startLifetime = layer.lifetime;
        ps.startSpeed = layer.speed;
        ps.startSize = layer.size;
        ps.startColor = layer.from;
        ps.startColor2 = layer.to;
        ps.sizeOverLifetimeEnd = 0.35f;
        ps.colorOverLifetimeEnd = layer.end;
        ps.shape = engine::ParticleShape::Cone;
        ps.shapeAngle = 6.0f;
        ps.shapeRadius = 0.03f;
        ps.material = FlameMaterial();
    }
}

engine::AudioSource& Sound(SceneObject& o) {
    auto& source = o.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    return source;
}

void SetTuning(Car_Controller& c, const ControllerDesign& t) {
    c._propulsion = t.rwd ? Car_Controller::Propulsion::RWD : Car_Controller::Propulsion::FWD;
    c._speedUnit = t.kph ? Car_Controller::SpeedUnit::KPH : Car_Controller::SpeedUnit::MPH;
    c.engineTorque = t.engineTorque;
    c.brakeTorque = t.brakeTorque;
    c.handbrakeTourque = t.handbrakeTourque;
    c.maxSteerAngle = t.maxSteerAngle;
    c.steerAtTopSpeed = t.steerAtTopSpeed;
    c.topSpeed = t.topSpeed;
    c.boost = t.boost;
    c.maxReverseSpeed = t.maxReverseSpeed;
    c.brakeForce = t.brakeForce;
    c.numberOfGears = t.numberOfGears;
    c.centerOfMass = t.centerOfMass;
    c.antiRollAmount = t.antiRollAmount;
    c.downforce = t.downforce;
    c.steerHelper = t.steerHelper;
    c.yawAssist = t.yawAssist;
    c.traction = t.traction;
    c.forwardSlipLimit = t.forwardSlipLimit;
    c.sidewaySlipLimit = t.sidewaySlipLimit;
    c.controllable = t.controllable;
    c.enableSlipstream = t.enableSlipstream;
    c.enableNitro = t.enableNitro;
    c.slipstreamRayHeight = t.slipstreamRayHeight;
    c.slipstreamRayLength = t.slipstreamRayLength;
    c.slipstreamStrength = t.slipstreamStrength;
    c.nitroStrength = t.nitroStrength;
    c.nitroRegenerationRate = t.nitroRegenerationRate;
    c.nitroDepletionRate = t.nitroDepletionRate;
    c.nitroAddedSpeed = t.nitroAddedSpeed;
}

engine::WheelFrictionCurve Curve(const FrictionCurveDesign& c) {
    return {c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness};
}

// The painted body: chassis, cabin and bonnet, with the box colliders of the chassis and cabin when asked.
void BuildBody(SceneObject& root, const Layout& l, const std::shared_ptr<engine::Material>& paint, bool colliders) {
    const BodyDesign& b = l.d.body;
    SceneObject& chassis = Child(root, "Body");
    ShowPainted(chassis, VehicleBodyMesh::Body(l.d), paint);
    if (colliders) Box(chassis, {0, b.groundClearance + b.height * 0.5f, 0}, {b.width, b.height, b.length});
    SceneObject& cabin = Child(root, "Cabin");
    ShowPainted(cabin, VehicleBodyMesh::Cabin(l.d), paint);
    if (colliders && b.cabinLength > 0.0f && b.cabinHeight > 0.0f)
        Box(cabin, {0, l.bodyTop() + b.cabinHeight * 0.5f, b.cabinOffset},
            {l.cabinWidth(), b.cabinHeight, b.cabinLength});
    SceneObject& bonnet = Child(root, "Bonnet");
    ShowPainted(bonnet, VehicleBodyMesh::Bonnet(l.d), paint);
}

// Where the four wheels stand, FL FR RL RR.
struct WheelSpots {
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    float xs[4];
    float zs[4];
    explicit WheelSpots(const WheelDesign& w)
        : xs{-w.track * 0.5f, w.track * 0.5f, -w.track * 0.5f, w.track * 0.5f},
          zs{w.wheelbase * 0.5f, w.wheelbase * 0.5f, -w.wheelbase * 0.5f, -w.wheelbase * 0.5f} {}
};

// A trigger a little larger than the body: track triggers meet it before the body itself.
void BuildTrigger(SceneObject& root, const Layout& l, bool player) {
    const BodyDesign& b = l.d.body;
    SceneObject& trigger = Child(root, player ? "PlayerCollider" : "OpponentCollider");
    trigger.SetTag(player ? "PlayerCollider" : "Opponent");
    const float triggerHeight = b.height + b.cabinHeight + 0.1f;
    Box(trigger, {0, b.groundClearance + triggerHeight * 0.5f, 0}, {b.width + 0.2f, triggerHeight, b.length + 0.2f})
        .SetIsTrigger(true);
}

// Wheels: colliders at the top of their travel, visible meshes apart from them (the controller moves those).
void BuildWheels(SceneObject& root, Car_Controller& car, const Layout& l,
                 const std::shared_ptr<engine::Material>& rims) {
    const WheelDesign& w = l.d.wheels;
    const WheelSpots spots(w);
    const auto& names = spots.names;
    const auto& xs = spots.xs;
    const auto& zs = spots.zs;
    SceneObject& meshes = Child(root, "WheelMeshes");
    auto wheelMesh = WheelMesh(w, l.d.name + "_Wheel");
    engine::Ref<engine::Transform> visible[4];
    engine::Ref<engine::WheelCollider> colliders[4];
    for (int i = 0; i < 4; ++i) {
        SceneObject& wheel = Child(root, names[i], {xs[i], l.wheelTopOfTravel(), zs[i]});
        auto& collider = wheel.AddComponent<engine::WheelCollider>();
        collider.radius = w.radius;
        collider.suspensionDistance = w.suspensionDistance;
        collider.suspensionSpring = {Car_Controller::kWheelSpring, Car_Controller::kWheelDamper, w.targetPosition};
        collider.mass = Car_Controller::kWheelMass;
        collider.forwardFriction = Curve(w.forwardFriction);
        collider.sidewaysFriction = Curve(w.sidewaysFriction);
        wheel.AddComponent<Trelvik::Wheels>();
        auto& skid = Sound(wheel);
        skid.clip = engine::ClipLibrary::Get("skid");
        skid.volume = 0.0f;
        skid.spatialBlend = 1.0f;
        skid.loop = true;
        skid.minDistance = 2.0f;
        colliders[i] = collider;

        SceneObject& tyre = Child(meshes, std::string(names[i]) + "_Mesh", {xs[i], w.radius, zs[i]});
        ShowPainted(tyre, wheelMesh, rims);
        visible[i] = tyre.transform();
    }
    car.FL_Wheel = visible[0];
    car.FR_Wheel = visible[1];
    car.RL_Wheel = visible[2];
    car.RR_Wheel = visible[3];
    car.FL_WheelCollider = colliders[0];
    car.FR_WheelCollider = colliders[1];
    car.RL_WheelCollider = colliders[2];
    car.RR_WheelCollider = colliders[3];
}

// The brake lights, the nitro flames and the sounds: the engine and nitro loops and the crashes.
void BuildLampsAndSounds(SceneObject& root, Car_Controller& car, const Layout& l) {
    const BodyDesign& b = l.d.body;
    SceneObject& lights = Child(root, "BrakeLights");
    Show(lights, BrakeLightMesh(l), BrakeLightMaterial());
    car.brakelightGroup = lights;

    car.nitroGroup = VehicleTemplateBuilder::AddNitroFlames(l.d, root);
    const float exhaustY = VehicleBodyMesh::ExhaustTip(l.d, false).y;

    SceneObject& engineSound = Child(root, "EngineSound", {0, l.bodyTop(), l.halfLength() - b.bonnetLength * 0.5f});
    car.engineAudioSource = Sound(engineSound);
    car.engineSound = engine::ClipLibrary::Get("engine");
    SceneObject& nitroSound = Child(root, "NitroSound", {0, exhaustY, -l.halfLength()});
    car.nitroAudioSource = Sound(nitroSound);
    car.nitroSound = engine::ClipLibrary::Get("nitro");
    for (const char* crash : {"crash1", "crash2", "crash3"}) car.crashSounds.push_back(engine::ClipLibrary::Get(crash));
}

// The steering wheel and the camera mounts. The driver sits on the left.
void BuildCockpit(SceneObject& root, Car_Controller& car, const Layout& l) {
    const BodyDesign& b = l.d.body;
    const float driverX = -l.cabinWidth() * 0.22f;
    SceneObject& steering =
        Child(root, "SteeringWheel", {driverX, l.bodyTop() + b.cabinHeight * 0.38f, l.cabinFront() - 0.42f});
    Show(steering, SteeringWheelMesh(), PlainMaterial());
    car.steeringWheel = steering.transform();

    Child(root, "CameraMount_Bonnet", {0, l.bodyTop() + 0.45f, l.halfLength() - b.bonnetLength * 0.6f})
        .AddComponent<Trelvik::ChildCameraPosition>()
        .mode = Trelvik::PlayerCamera::CameraMode::Fixed;
    // The view button skips the second mount point; the bumper view fills that place so that the cockpit, third,
    // is in the cycle chase → bonnet → cockpit → chase.
    Child(root, "CameraMount_Bumper", {0, l.bodyTop() * 0.45f, l.halfLength() + 0.05f})
        .AddComponent<Trelvik::ChildCameraPosition>()
        .mode = Trelvik::PlayerCamera::CameraMode::Fixed;
    Child(root, "CameraMount_Cockpit",
          {driverX, l.bodyTop() + b.cabinHeight * 0.78f, b.cabinOffset + b.cabinLength * 0.05f})
        .AddComponent<Trelvik::ChildCameraPosition>()
        .mode = Trelvik::PlayerCamera::CameraMode::FirstPerson;

    // Where the chase camera follows from.
    auto& chase = root.AddComponent<Trelvik::ChaseCameraOffsets>();
    chase.distance = l.d.camera.distance;
    chase.height = l.d.camera.height;
    chase.lookAtHeight = l.d.camera.lookAtHeight;
    chase.lookAhead = l.d.camera.lookAhead;
    chase.turnLead = l.d.camera.turnLead;
}

// What makes the vehicle a racer: the flag it carries in the flag mission, its statistics, its route tracker and
// its driver.
void AddRacerParts(SceneObject& root, const Layout& l, bool player) {
    const BodyDesign& b = l.d.body;
    // The flag of the flag mission, on the roof, shown while this car carries it.
    SceneObject& flag = Child(root, "CarriedFlag", {0, l.bodyTop() + b.cabinHeight, l.cabinBack() + 0.2f});
    Show(flag, CarriedFlagMesh(), PlainMaterial());
    flag.SetActive(false);
    if (player)
        root.AddComponent<Trelvik::PlayerManager>().playerFlag = flag;
    else
        root.AddComponent<Trelvik::OpponentManager>().flag = flag;
    auto& stats = root.AddComponent<Trelvik::Statistics>();
    stats.racerDetails.vehicleName = l.d.name;
    stats.racerDetails.paint = l.d.paint;
    root.AddComponent<Trelvik::ProgressTracker>();
    // The player is the minimap's arrow and follows the waypoint arrow; an opponent is a dot in its paint.
    if (player)
        root.AddComponent<Trelvik::WaypointArrow>();
    else
        MinimapBuilder::AddMarker(root, MinimapBuilder::MarkKind::Opponent, l.d.paint);
    if (player)
        // A desktop game: the player drives with the keyboard or a gamepad.
        root.AddComponent<Trelvik::PlayerControl>().inputType = Trelvik::PlayerControl::InputTypes::Desktop;
    else
        // The probes look out of the middle of the body, above the road the car stands on.
        root.AddComponent<Trelvik::OpponentControl>().sensorHeight = b.groundClearance + b.height * 0.5f;
}

}  // namespace

VehicleTemplateBuilder::Model VehicleTemplateBuilder::BuildModel(const VehicleDesign& d, engine::Transform& parent) {
    const Layout l{d};
    SceneObject& root = Child(parent.gameObject(), d.name);
    Model model{root, FlatMaterial(d.name + "_Paint", d.paint), FlatMaterial(d.name + "_Rims", kRim)};
    BuildBody(root, l, model.paint, true);
    const WheelSpots spots(d.wheels);
    auto wheelMesh = WheelMesh(d.wheels, d.name + "_Wheel");
    SceneObject& meshes = Child(root, "WheelMeshes");
    for (int i = 0; i < 4; ++i)
        ShowPainted(Child(meshes, std::string(spots.names[i]) + "_Mesh", {spots.xs[i], d.wheels.radius, spots.zs[i]}),
                    wheelMesh, model.rims);
    Show(Child(root, "BrakeLights"), BrakeLightMesh(l), BrakeLightMaterial());
    return model;
}

SceneObject& VehicleTemplateBuilder::AddNitroFlames(const VehicleDesign& d, SceneObject& root) {
    SceneObject& nitro = Child(root, "Nitro");
    AddFlame(nitro, "NitroFlameL", VehicleBodyMesh::ExhaustTip(d, false));
    AddFlame(nitro, "NitroFlameR", VehicleBodyMesh::ExhaustTip(d, true));
    return nitro;
}

SceneObject& VehicleTemplateBuilder::Build(const VehicleDesign& d, bool player, const Options& options) {
    engine::Scene& store = engine::Engine::Current().templates();
    const Layout l{d};

    SceneObject& root = store.CreateObject(d.name);
    root.SetTag(player ? "Player" : "Opponent");
    auto& body = root.AddComponent<engine::RigidBody>();
    body.SetMass(d.mass);
    auto& car = root.AddComponent<Car_Controller>();
    SetTuning(car, d.controller);

    // The vehicle's own paint and rim materials (the garage's body and rim materials).
    auto paint = FlatMaterial(d.name + "_Paint", d.paint);
    auto rims = FlatMaterial(d.name + "_Rims", kRim);
    BuildBody(root, l, paint, true);
    BuildTrigger(root, l, player);
    BuildWheels(root, car, l, rims);
    BuildLampsAndSounds(root, car, l);
    BuildCockpit(root, car, l);
    if (options.racerParts) AddRacerParts(root, l, player);
    return root;
}

VehicleTemplateBuilder::Templates VehicleTemplateBuilder::BuildAll(const VehicleTable& table, const Options& options) {
    Templates out;
    for (const VehicleDesign& d : table.players) {
        out.players.emplace_back(&Build(d, true, options));
        out.playerPaints.push_back(d.paint);
    }
    for (const VehicleDesign& d : table.opponents) out.opponents.emplace_back(&Build(d, false, options));
    return out;
}

std::optional<VehicleTemplateBuilder::Templates> VehicleTemplateBuilder::LoadAndBuild(const std::string& path,
                                                                                      const Options& options) {
    std::string error;
    std::optional<VehicleTable> table = VehicleTable::LoadFile(path, error);
    if (!table) {
        engine::Log::Error(error);
        return std::nullopt;
    }
    return BuildAll(*table, options);
}

SceneObject& VehicleTemplateBuilder::BuildTyreSmoke() {
    SceneObject& smoke = engine::Engine::Current().templates().CreateObject("TyreSmoke");
    auto& ps = smoke.AddComponent<engine::ParticleSystem>();
    ps.emissionEnabled = false;
    ps.maxParticles = 120;
    ps.startLifetime = engine::MinMax(0.9f, 1.6f);
    ps.startSpeed = engine::MinMax(0.4f, 1.2f);
    ps.startSize = engine::MinMax(0.5f, 0.8f);
    ps.startRotation = engine::MinMax(0.0f, 360.0f);
    ps.rotationSpeed = engine::MinMax(-40.0f, 40.0f);
    ps.startColor = Color(0.78f, 0.78f, 0.78f, 0.55f);
    ps.startColor2 = Color(0.62f, 0.62f, 0.64f, 0.45f);
    ps.sizeOverLifetimeEnd = 3.0f;
    ps.colorOverLifetimeEnd = Color(1.0f, 1.0f, 1.0f, 0.0f);
    ps.gravityModifier = -0.05f;  // drifts upwards
    ps.drag = 0.8f;
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 0.2f;
    return smoke;
}

std::shared_ptr<engine::Material> VehicleTemplateBuilder::SkidmarkMaterial() {
    auto mat = engine::Material::Create("Transparent/Diffuse", Color::White());
    mat->name = "Skidmarks";
    mat->useVertexColors = true;
    return mat;
}

}  // namespace content
