#pragma once
// VehicleDesign: one vehicle as assets/vehicles.json describes it — how it looks (kind, paint, body sizes), how
// its wheels sit and grip, every tuning value of its Car_Controller, and what the garage shows of it.
// VehicleTable is the whole file: the player's vehicles in garage order and the opponents' vehicles.
//
// Reading is strict: a field the game does not know, a value of the wrong type or out of its range stops the load
// with one line naming the file, the field and what was expected. Tuning fields left out keep the controller's
// construction defaults, so a design only says what makes the vehicle different.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Color.h"

namespace content {

enum class VehicleKind { Car, Truck };

// A tyre's grip against slip: rises to the extremum, then falls to the asymptote; stiffness scales it.
struct FrictionCurveDesign {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

// Sizes of the visible body, metres. The chassis sits at groundClearance above the road; the cabin stands on it,
// cabinOffset along the length from the middle (negative = towards the back); the bonnet wedge fills the front.
struct BodyDesign {
    float length = 4.2f;
    float width = 1.8f;
    float height = 0.55f;
    float groundClearance = 0.3f;
    float cabinLength = 2.0f;
    float cabinHeight = 0.55f;
    float cabinOffset = -0.3f;
    float bonnetLength = 1.2f;
};

struct WheelDesign {
    float radius = 0.34f;
    float width = 0.26f;
    float wheelbase = 2.6f;  // front axle to rear axle
    float track = 1.55f;     // left wheel centre to right wheel centre
    float suspensionDistance = 0.3f;
    float targetPosition = 0.2f;  // spring rest point, 0 = fully out .. 1 = fully in
    FrictionCurveDesign forwardFriction;
    FrictionCurveDesign sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
};

// Every tuning field of Car_Controller; the defaults are the controller's own.
struct ControllerDesign {
    bool rwd = true;   // false: front-wheel drive
    bool kph = false;  // false: miles per hour
    float engineTorque = 800.0f;
    float brakeTorque = 2000.0f;
    float handbrakeTourque = 6000.0f;
    float maxSteerAngle = 30.0f;
    float steerAtTopSpeed = 0.75f;
    float topSpeed = 150.0f;
    float boost = 100.0f;
    float maxReverseSpeed = 75.0f;
    float brakeForce = 15000.0f;
    int numberOfGears = 6;
    engine::Vector3 centerOfMass{0.0f, 0.0f, 0.0f};
    float antiRollAmount = 8000.0f;
    float downforce = 50.0f;
    float steerHelper = 0.8f;
    float yawAssist = 5000.0f;
    float traction = 0.5f;
    float forwardSlipLimit = 0.4f;
    float sidewaySlipLimit = 0.35f;
    bool controllable = false;
    bool enableSlipstream = false;
    bool enableNitro = false;
    float slipstreamRayHeight = 0.0f;
    float slipstreamRayLength = 20.0f;
    float slipstreamStrength = 2.5f;
    float nitroStrength = 5.0f;
    float nitroRegenerationRate = 0.01f;
    float nitroDepletionRate = 0.05f;
    float nitroAddedSpeed = 20.0f;
};

// How the body is drawn, apart from its sizes: its shape and the extras bolted on. Nothing here changes how the
// vehicle drives or what it collides with (the box colliders follow BodyDesign).
enum class BodyStyle { Hatch, Coupe, Saloon, Muscle, Sports, Pickup, Van, Suv, BoxTruck };
enum class SpoilerKind { None, Lip, Wing };
struct LookDesign {
    BodyStyle style = BodyStyle::Saloon;  // left out: a saloon for a car, a pickup for a truck
    SpoilerKind spoiler = SpoilerKind::None;
    bool scoop = false;       // an air scoop on the bonnet
    bool stripes = false;     // twin racing stripes over the bonnet, roof and deck
    bool roofRack = false;    // rails on the roof
    bool bullBar = false;     // a bar frame in front of the nose
    bool spareWheel = false;  // a spare wheel on the tail
};

// What the garage shows: price, whether it is owned from the start, and the four stat bars (0 .. 1).
struct GarageDesign {
    int price = 0;
    bool owned = false;
    float speed = 0.5f;
    float acceleration = 0.5f;
    float handling = 0.5f;
    float braking = 0.5f;
};

// Where the chase camera sits behind the vehicle (metres): far and high enough that the road ahead shows over
// the roof, aiming lookAhead past the vehicle and leading turnLead seconds into a turn.
struct CameraDesign {
    float distance = 6.5f;
    float height = 2.5f;
    float lookAtHeight = 1.2f;
    float lookAhead = 5.0f;
    float turnLead = 0.5f;
};

struct VehicleDesign {
    std::string name;
    std::string resourceName;  // the key of its ownership flag ("Brontal_" + garage index); players only
    VehicleKind kind = VehicleKind::Car;
    engine::Color paint = engine::Color::FromHex(0xd23c28);
    float mass = 1200.0f;
    BodyDesign body;
    WheelDesign wheels;
    ControllerDesign controller;
    CameraDesign camera;
    GarageDesign garage;
    LookDesign look;
};

struct VehicleTable {
    std::vector<VehicleDesign> players;    // garage order
    std::vector<VehicleDesign> opponents;  // templates the computer drivers race with

    // Parses the file's text. On failure returns nullopt and sets `error` to one line: the file label, the
    // field ("players[2].controller.topSpeed") and what was expected.
    static std::optional<VehicleTable> Parse(std::string_view text, std::string_view fileLabel, std::string& error);
    // Reads and parses a file; on failure returns nullopt with the error line (a missing file included).
    static std::optional<VehicleTable> LoadFile(const std::string& path, std::string& error);
    // vehicles.json in the assets folder (--assets DIR, else the game's own assets).
    static std::string DefaultPath();
};

}  // namespace content
